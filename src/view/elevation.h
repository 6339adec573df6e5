#pragma once
// Elevation in the view: the two check boxes that show whether the user is
// an administrator and whether this instance runs as one (facts, not
// choices: a click puts the fact back), and Run As Admin, which starts this
// program again elevated and, once that has started, closes this one.

#include "view/background_relaunch.h"

class wxCheckBox;

namespace qr {

namespace platform {
class SystemFacts;
}
class ViewHost;

class Elevation {
public:
    Elevation(platform::Desktop& desktop, platform::SystemFacts& facts, ViewHost& host, BackgroundRelaunch::Post post,
              wxCheckBox& isAdmin, wxCheckBox& runAsAdmin);

    // Reads both facts again and shows them.
    void ShowFacts();
    // Whether this instance runs elevated, asked now.
    bool RunningAsAdmin();
    // While the system's question is open, a second command asks nothing.
    void RunAsAdmin();

private:
    void Ended(platform::Status started);

    platform::Desktop& desktop_;
    platform::SystemFacts& facts_;
    ViewHost& host_;
    wxCheckBox& isAdmin_;
    wxCheckBox& runAsAdmin_;
    bool shownIsAdmin_ = false;
    bool shownRunAsAdmin_ = false;
    // The elevated start, whose question is waited for beside the window.
    BackgroundRelaunch relaunch_;
};

}  // namespace qr
