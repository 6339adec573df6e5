#include "view/window_pick.h"

#include <wx/window.h>

#include "view/picked_process.h"

namespace qr {

WindowPick::WindowPick(wxWindow& window) : window_(window) {
    window_.Bind(wxEVT_LEFT_DOWN, &WindowPick::OnLeftDown, this);
    window_.Bind(wxEVT_MOUSE_CAPTURE_LOST, &WindowPick::OnCaptureLost, this);
}

WindowPick::~WindowPick() {
    screenClicks_.reset();
    if (active_ && window_.HasCapture()) window_.ReleaseMouse();
    window_.Unbind(wxEVT_LEFT_DOWN, &WindowPick::OnLeftDown, this);
    window_.Unbind(wxEVT_MOUSE_CAPTURE_LOST, &WindowPick::OnCaptureLost, this);
}

void WindowPick::Start(Picked picked) {
    if (active_) return;
    picked_ = std::move(picked);
    active_ = true;
    window_.SetCursor(wxCursor(wxCURSOR_CROSS));
    // The watch ends only once its call is over: the pick ends after it.
    screenClicks_ = WatchClicksForPick([this](int x, int y) {
        window_.CallAfter([this, x, y] {
            if (active_) End(PickedProcess(x, y));
        });
    });
    // While the window holds the pointer, clicks anywhere on the screen come
    // to it, not to the window under them (where the system says so; where
    // it does not, the watch above has them), and the crosshair stays.
    window_.CaptureMouse();
}

void WindowPick::Cancel() {
    if (active_) End(0);
}

void WindowPick::OnLeftDown(wxMouseEvent& event) {
    if (!active_) {
        event.Skip();
        return;
    }
    const wxPoint screen = window_.ClientToScreen(event.GetPosition());
    // The pointer goes back first: the window under the point is asked for
    // without our grab in the way.
    if (window_.HasCapture()) window_.ReleaseMouse();
    End(PickedProcess(screen.x, screen.y));
}

void WindowPick::OnCaptureLost(wxMouseCaptureLostEvent&) {
    if (active_) End(0);
}

void WindowPick::End(std::uint32_t processId) {
    active_ = false;
    screenClicks_.reset();
    if (window_.HasCapture()) window_.ReleaseMouse();
    window_.SetCursor(wxNullCursor);
    const Picked picked = std::move(picked_);
    picked_ = nullptr;
    if (picked) picked(processId);
}

}  // namespace qr
