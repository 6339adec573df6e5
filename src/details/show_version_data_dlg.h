#pragma once
// The "Version Data" page: the version information of the selected
// process's file in the group "File Version Info".

#include "details/grid_details_page.h"

namespace qr {

namespace platform {
class DetailsReaders;
class SystemFacts;
}

class CShowVersionDataDlg : public CGridDetailsPage {
public:
    static constexpr int kGridId = 1014;

    CShowVersionDataDlg(wxWindow* parent, platform::DetailsReaders& readers, platform::SystemFacts& facts,
                    OutputTarget* output);

    // One process (a file without version information writes one output
    // line and leaves the grid empty), nothing, or MULTIPLE_SELECTION.
    void DisplayProcess(const DetailsSelection& selection) override;

private:
    platform::DetailsReaders& readers_;
    platform::SystemFacts& facts_;
};

}  // namespace qr
