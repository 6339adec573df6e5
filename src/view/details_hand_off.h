#pragma once
// What the details pages show: the selected row's process (the first row's
// when none is selected), or the mark of a multiple selection, on the page
// of the current tab; the services page only for a process that hosts
// services.

#include <functional>

namespace qr {

namespace platform {
class DetailsReaders;
}
class CExtTabCtrl;
class ListSelection;
class ProcessEngine;
class ProcessListCtrl;

class DetailsHandOff {
public:
    // Runs the function later on this thread (the window's queued call).
    using Post = std::function<void(std::function<void()>)>;
    DetailsHandOff(Post post, ProcessListCtrl& list, ListSelection& selection, CExtTabCtrl& tabs,
                   ProcessEngine& engine, platform::DetailsReaders& readers);

    // The current page shows the selection now.
    void Update();
    // Update once the current batch of list notifications is handled.
    void Request();
    void ShowFor(int row);
    // Brings that tab to the front with the selection on it.
    void ShowTab(int tab);

private:
    Post post_;
    ProcessListCtrl& list_;
    ListSelection& selection_;
    CExtTabCtrl& tabs_;
    ProcessEngine& engine_;
    platform::DetailsReaders& readers_;
    bool pending_ = false;
    bool pagesShown_ = false;
};

}  // namespace qr
