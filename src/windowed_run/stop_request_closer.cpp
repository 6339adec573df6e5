#include "windowed_run/stop_request_closer.h"

#include <chrono>
#include <vector>

#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "platform/program_signals.h"

namespace qr {
namespace {

// Often enough that an end request is taken at once to a person, rarely
// enough to cost nothing while the program idles.
constexpr int kCheckIntervalMs = 200;

// Cancels one modal dialog; true when one was open. Its caller's code runs
// on when its loop has returned, so the main window waits for the next look.
bool CancelModalDialog() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog != nullptr && dialog->IsModal()) {
            dialog->EndModal(wxID_CANCEL);
            return true;
        }
    }
    return false;
}

}  // namespace

StopRequestCloser::StopRequestCloser(platform::ProgramSignals& signals, wxWindow& main)
    : requests_(signals.watchStopRequests()), main_(&main) {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Check(); });
    timer_.Start(kCheckIntervalMs);
}

StopRequestCloser::~StopRequestCloser() { timer_.Stop(); }

void StopRequestCloser::Check() {
    if (!closing_ && !requests_->WaitFor(std::chrono::milliseconds(0))) return;
    closing_ = true;
    if (CancelModalDialog()) return;
    timer_.Stop();
    if (main_) main_->Close(true);
    // Windows that stand on their own (the splash) would keep the run alive.
    const std::vector<wxWindow*> others(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* window : others)
        if (window != main_.get()) window->Close(true);
}

}  // namespace qr
