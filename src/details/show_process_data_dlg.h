#pragma once
// The "Process Data" page: identity, times and memory counters of the
// selected process from the snapshot, in three groups of a property grid.

#include "details/grid_details_page.h"

namespace qr {

class CShowProcessDataDlg : public CGridDetailsPage {
public:
    static constexpr int kGridId = 1005;

    CShowProcessDataDlg(wxWindow* parent, OutputTarget* output);

    // One process, nothing (empties the grid) or MULTIPLE_SELECTION.
    void DisplayProcess(const DetailsSelection& selection) override;
};

}  // namespace qr
