#pragma once
// The process a click at a point of the screen picks: that of the top-level
// window under it.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/screen_click_watch.h"

namespace qr {

// 0 when nothing can be picked there (the bare desktop, no display, a
// window whose process cannot be told).
std::uint32_t PickedProcess(int screenX, int screenY);

// The system's watch of the screen's clicks for a pick (null where the
// window's own hold of the pointer sees them). Here rather than in the
// window code, so that the program, which the window library binds to,
// holds the system's part.
std::unique_ptr<platform::ScreenClickWatch> WatchClicksForPick(std::function<void(int x, int y)> clicked);

}  // namespace qr
