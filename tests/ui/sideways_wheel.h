#pragma once
// Sideways wheel clicks (a tilting wheel or a touchpad: X buttons 6 and 7)
// sent through the X server's test extension, as the device sends them.

#include <string>

namespace qr::test {

// Moves the pointer to the screen point and clicks the sideways wheel that
// many times, to the right or the left. Empty when sent, else what failed.
std::string SendSidewaysWheel(int screenX, int screenY, bool right, int clicks);

}  // namespace qr::test
