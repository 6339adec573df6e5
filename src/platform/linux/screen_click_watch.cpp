#include "platform/screen_click_watch.h"

namespace qr::platform {

// The X pointer grab of the picking window gets every click on the screen.
std::unique_ptr<ScreenClickWatch> WatchScreenClicks(std::function<void(int, int)>) { return nullptr; }

}  // namespace qr::platform
