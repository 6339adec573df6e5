#pragma once
// One row of a process list: its texts, its sort keys and how it is drawn.
// No toolkit, so the rows can be made and checked in the core.

#include <array>
#include <cstdint>
#include <string>

#include "ui/process_sort.h"

namespace qr {

// A live list's mark of a row for one refresh interval.
enum class RowChange { None, Added, Ended };

struct ProcessRow {
    std::array<std::string, kProcessColumnCount> texts;
    int image = 0;  // in the list's image list
    // The process the row was filled from: what commands act on, never
    // read back from the texts.
    std::uint32_t processId = 0;
    std::uint64_t startTime = 0;
    // Who started it and when it started (100-ns units of the system
    // clock, 0 when unknown): a row stands under the row of its parent's id
    // only when that process started no later than it did.
    std::uint32_t parentId = 0;
    std::uint64_t created = 0;
    // Drawn in the mark's colour and weight (a process of a listed name).
    bool marked = false;
    // Sort keys of the numeric columns (the others sort by their texts).
    std::array<std::int64_t, kProcessColumnCount> numbers{};
    // Its path, or more, could not be read: drawn grey.
    bool refused = false;
    // Shown with " (Suspended)" after its name, which stays as it is.
    bool suspended = false;
    RowChange change = RowChange::None;
};

}  // namespace qr
