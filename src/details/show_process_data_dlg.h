#pragma once
// The "Process Data" page: identity, times and memory counters of the
// selected process from the snapshot, in three groups of a property grid.

#include "details/grid_details_page.h"

namespace qr {

class ProcessEngine;

class CShowProcessDataDlg : public CGridDetailsPage {
public:
    static constexpr int kGridId = 1005;

    CShowProcessDataDlg(wxWindow* parent, ProcessEngine& engine, OutputTarget* output);

    // A table position, -1 (empties the grid) or MULTIPLE_SELECTION.
    void DisplayProcess(int index) override;

private:
    ProcessEngine& engine_;
};

}  // namespace qr
