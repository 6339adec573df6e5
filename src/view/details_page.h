#pragma once
// The contract between the tab host and each details page.

namespace qr {

// DisplayProcess's index for two or more selected rows.
inline constexpr int MULTIPLE_SELECTION = -5;

class DetailsPage {
public:
    virtual ~DetailsPage() = default;
    // index: a position in the process table, -1 when the selected process
    // is gone (the page empties), or MULTIPLE_SELECTION.
    virtual void DisplayProcess(int index) = 0;
};

}  // namespace qr
