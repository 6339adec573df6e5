#pragma once
// Ends the windowed program when the system asks it to (SIGTERM or SIGINT on
// Linux, as at shut-down or from a service manager): open dialogs are
// cancelled, then the main window and any other are closed without the
// chance to refuse, so the run ends as after a close, with its end row in
// the event log.

#include <memory>

#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace qr {

namespace platform {
class ProgramSignals;
class StopRequests;
}  // namespace platform

class StopRequestCloser {
public:
    // main: the window whose close ends the run.
    StopRequestCloser(platform::ProgramSignals& signals, wxWindow& main);
    ~StopRequestCloser();

private:
    void Check();

    std::unique_ptr<platform::StopRequests> requests_;
    wxWeakRef<wxWindow> main_;  // empty once the window is gone
    wxTimer timer_;
    bool closing_ = false;
};

}  // namespace qr
