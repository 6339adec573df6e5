#pragma once
// Which process shows the top-level window at a point of the screen.

#include <cstdint>

#include "platform/result.h"

namespace qr::platform {

// The process of the top-level window under the point (screen pixels):
// on X the window manager's client in the frame under the point, owned by
// the X-Resource extension's client id, else by _NET_WM_PID; on Windows
// the root of the window under the point. Fails without a display, where
// there is no window, or where its process cannot be told.
Result<std::uint32_t> ProcessOfWindowAt(int x, int y);

}  // namespace qr::platform
