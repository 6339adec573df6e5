#pragma once
// The next left click anywhere on the screen, for systems on which a
// window's hold of the pointer does not see clicks on other programs'
// windows (Windows gives captured input only over the program's own windows
// or while a button pressed there is held). The click is taken: the window
// under it does not get it.

#include <functional>
#include <memory>

namespace qr::platform {

class ScreenClickWatch {
public:
    virtual ~ScreenClickWatch() = default;
};

// Calls clicked with the point (screen pixels) of each left click (press
// and release) while the watch lives, on the thread that made it, from
// inside its event loop: clicked must not end the watch at once, only after
// it returns. Null where the window's own hold of the pointer sees every
// click (X), or where no watch can be had.
std::unique_ptr<ScreenClickWatch> WatchScreenClicks(std::function<void(int x, int y)> clicked);

}  // namespace qr::platform
