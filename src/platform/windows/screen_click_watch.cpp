#include "platform/screen_click_watch.h"

#include <windows.h>

namespace qr::platform {
namespace {

// A low-level mouse hook sees every click before any window does. Its
// procedure gets no data of its own, so the watch of this thread is found
// through a per-thread pointer; one watch runs at a time.
class HookedClickWatch;
thread_local HookedClickWatch* watchOfThisThread = nullptr;

class HookedClickWatch : public ScreenClickWatch {
public:
    explicit HookedClickWatch(std::function<void(int, int)> clicked) : clicked_(std::move(clicked)) {}
    ~HookedClickWatch() override {
        if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
        if (watchOfThisThread == this) watchOfThisThread = nullptr;
    }
    bool Install() {
        watchOfThisThread = this;
        hook_ = SetWindowsHookExW(WH_MOUSE_LL, &HookedClickWatch::Procedure, GetModuleHandleW(nullptr), 0);
        return hook_ != nullptr;
    }

private:
    static LRESULT CALLBACK Procedure(int code, WPARAM message, LPARAM data) {
        HookedClickWatch* watch = watchOfThisThread;
        if (code != HC_ACTION || watch == nullptr) return CallNextHookEx(nullptr, code, message, data);
        // Both halves of the click are taken, so the window under the point
        // sees neither; the click counts once the button is up again.
        if (message == WM_LBUTTONDOWN) {
            const auto* mouse = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
            watch->pressed_ = true;
            watch->point_ = mouse->pt;
            return 1;
        }
        if (message == WM_LBUTTONUP && watch->pressed_) {
            watch->pressed_ = false;
            watch->clicked_(watch->point_.x, watch->point_.y);
            return 1;
        }
        return CallNextHookEx(nullptr, code, message, data);
    }

    std::function<void(int, int)> clicked_;
    HHOOK hook_ = nullptr;
    bool pressed_ = false;
    POINT point_{};
};

}  // namespace

std::unique_ptr<ScreenClickWatch> WatchScreenClicks(std::function<void(int, int)> clicked) {
    auto watch = std::make_unique<HookedClickWatch>(std::move(clicked));
    if (!watch->Install()) return nullptr;
    return watch;
}

}  // namespace qr::platform
