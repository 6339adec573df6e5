#pragma once
// The ways to find a process in the list: the filter over its rows, with
// the count it gives, and the process tree, kept in the settings.

#include <functional>
#include <string>

namespace qr {

class ProcessListCtrl;
class SettingsStore;

class ListFinding {
public:
    // settings gives where the tree's choice is kept, null where it is not
    // (it then holds for the run); shownChanged is told when a new filter
    // changed the rows shown (the count and the details follow them).
    ListFinding(ProcessListCtrl& list, std::function<SettingsStore*()> settings, std::function<void()> shownChanged);

    // The filter field's text: only the rows that hold it show.
    void ApplyFilter(const std::string& text);
    // The count field: the processes, or "N of M" while a filter is set.
    std::string CountText() const;

    // Shows the tree when the settings keep it on.
    void LoadTree();
    // Process Tree on or off, kept in the settings.
    void SetTree(bool on);
    bool Tree() const;

private:
    ProcessListCtrl& list_;
    std::function<SettingsStore*()> settings_;
    std::function<void()> shownChanged_;
};

}  // namespace qr
