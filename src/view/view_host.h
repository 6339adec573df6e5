#pragma once
// What the process list view asks of the window that holds it: the output
// pane, the main window's title and end, the dialogs of other parts of the
// program, the event log and the details pages. The main frame supplies it;
// tests supply their own.

#include <string>
#include <vector>

#include "details/details_page.h"
#include "engine/kill_reporting.h"

namespace qr {

struct DriveMap;

class ViewHost : public OutputTarget {
public:
    virtual void SetMainTitle(const std::string& title) = 0;
    // This instance's window closes (the elevated one takes over).
    virtual void CloseMainWindow() = 0;
    virtual void ShowDosDevices(const DriveMap& map) = 0;
    virtual void ShowEventLog() = 0;
    // The kill engine's questions, shown over the main window.
    virtual KillConfirmation& KillQuestions() = 0;
    // One event log row; the result does not matter to the view.
    virtual void WriteEvent(const std::string& text) = 0;
    // The details pages in tab order, reporting to this host's output pane.
    virtual std::vector<DetailsTab> DetailsPages() = 0;
};

}  // namespace qr
