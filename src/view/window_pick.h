#pragma once
// Picking a process by its window: the pointer becomes a crosshair over the
// whole screen, the next left click names the process of the top-level
// window under it, Escape or a lost capture gives up. Nothing is done to
// the process: the caller selects it.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/screen_click_watch.h"

class wxMouseCaptureLostEvent;
class wxMouseEvent;
class wxWindow;

namespace qr {

class WindowPick {
public:
    // Called with the process id, or with 0 when nothing was picked.
    using Picked = std::function<void(std::uint32_t)>;

    // window takes the pointer while a pick runs; it must outlive this.
    explicit WindowPick(wxWindow& window);
    ~WindowPick();
    WindowPick(const WindowPick&) = delete;
    WindowPick& operator=(const WindowPick&) = delete;

    void Start(Picked picked);
    // Gives up a pick that runs (Escape); picked gets 0.
    void Cancel();
    bool Active() const { return active_; }

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void End(std::uint32_t processId);

    wxWindow& window_;
    // Where the window's hold of the pointer misses clicks on other
    // programs' windows, the system's own watch of the screen's clicks.
    std::unique_ptr<platform::ScreenClickWatch> screenClicks_;
    Picked picked_;
    bool active_ = false;
};

}  // namespace qr
