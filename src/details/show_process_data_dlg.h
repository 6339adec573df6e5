#pragma once
// The "Process Data" page: identity, times and memory counters of the
// selected process from the snapshot, and its command line, in three
// groups of a property grid.

#include "details/grid_details_page.h"

namespace qr {

namespace platform {
class DetailsReaders;
}

class CShowProcessDataDlg : public CGridDetailsPage {
public:
    static constexpr int kGridId = 1005;

    CShowProcessDataDlg(wxWindow* parent, platform::DetailsReaders& readers, OutputTarget* output);

    // One process, nothing (empties the grid) or MULTIPLE_SELECTION. The
    // process's command line is read here, when the page shows it.
    void DisplayProcess(const DetailsSelection& selection) override;

private:
    platform::DetailsReaders& readers_;
};

}  // namespace qr
