#pragma once
// The polite close request of a windowed process on X: WM_DELETE_WINDOW.

#include <cstdint>

namespace qr::platform::linux_impl {

// Sends WM_DELETE_WINDOW to every top-level window of process id that takes
// it. Returns the number of windows asked; 0 also when there is no display.
// Never waits on the target: the messages are flushed, not synced.
int requestWindowsCloseX11(std::uint32_t id);

}  // namespace qr::platform::linux_impl
