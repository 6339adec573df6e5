#pragma once
// The "Modules Data" page: the modules the selected process has loaded, one
// group each, read afresh on every update.

#include "details/grid_details_page.h"

namespace qr {

namespace platform {
class DetailsReaders;
class SystemFacts;
}

class CShowModDataDlg : public CGridDetailsPage {
public:
    static constexpr int kGridId = 1015;

    CShowModDataDlg(wxWindow* parent, platform::DetailsReaders& readers, platform::SystemFacts& facts,
                    OutputTarget* output);

    // One process (a list that cannot be read writes one output line and
    // shows the reason), nothing (an empty grid) or MULTIPLE_SELECTION.
    void DisplayProcess(const DetailsSelection& selection) override;

private:
    platform::DetailsReaders& readers_;
    platform::SystemFacts& facts_;
};

}  // namespace qr
