#include "view/picked_process.h"

#include <utility>

#include "platform/window_owner.h"

namespace qr {

std::uint32_t PickedProcess(int screenX, int screenY) {
    const platform::Result<std::uint32_t> owner = platform::ProcessOfWindowAt(screenX, screenY);
    return owner ? *owner : 0;
}

std::unique_ptr<platform::ScreenClickWatch> WatchClicksForPick(std::function<void(int, int)> clicked) {
    return platform::WatchScreenClicks(std::move(clicked));
}

}  // namespace qr
