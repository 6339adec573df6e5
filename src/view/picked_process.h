#pragma once
// The process a click at a point of the screen picks: that of the top-level
// window under it.

#include <cstdint>

namespace qr {

// 0 when nothing can be picked there (the bare desktop, no display, a
// window whose process cannot be told).
std::uint32_t PickedProcess(int screenX, int screenY);

}  // namespace qr
