#pragma once
// The contract between the tab host and each details page: what a page is
// handed to show, and the table the pages are made from.

#include <functional>
#include <optional>
#include <string>

#include "engine/process_entry.h"

class wxWindow;

namespace qr {

// The mark for two or more selected rows.
struct MultipleSelection {};
inline constexpr MultipleSelection MULTIPLE_SELECTION{};

// What the selection is when a page is updated: one process as the last
// snapshot saw it (a copy, so a later snapshot cannot change it under the
// page), the multiple-selection mark, or nothing when the selected process
// is no longer in the table (the page empties).
class DetailsSelection {
public:
    DetailsSelection() = default;
    DetailsSelection(MultipleSelection) : multiple_(true) {}
    explicit DetailsSelection(const ProcessEntry& entry) : entry_(entry) {}

    bool IsMultiple() const { return multiple_; }
    // The one selected process; null for a multiple selection and when it is gone.
    const ProcessEntry* Process() const { return entry_ ? &*entry_ : nullptr; }

private:
    std::optional<ProcessEntry> entry_;
    bool multiple_ = false;
};

class DetailsPage {
public:
    virtual ~DetailsPage() = default;
    // Rebuilds the page's content from the selection; nothing is kept.
    virtual void DisplayProcess(const DetailsSelection& selection) = 0;
};

// One tab of the details host: its text and how its page is made as a child
// of the tab control (a window that is also a DetailsPage).
struct DetailsTab {
    std::string text;
    std::function<wxWindow*(wxWindow* parent)> create;
};

}  // namespace qr
