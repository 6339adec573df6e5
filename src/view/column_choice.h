#pragma once
// Which columns the process list shows and how wide, as the user chose them
// in the header's menu and by dragging, kept in the settings.

#include <functional>
#include <memory>

class wxMenu;
class wxWindow;

namespace qr {

class ProcessListCtrl;
class SettingsStore;

class ColumnChoice {
public:
    // settings gives where the choice is kept, null where it is not (it
    // then holds for the run).
    ColumnChoice(ProcessListCtrl& list, std::function<SettingsStore*()> settings);

    // Shows the kept columns (the standard ones when none are kept).
    void Load();
    // Keeps the shown columns and the widths the user set.
    void Save();
    // Shows or hides a column (the name always shows) and keeps the choice.
    void Toggle(int column);
    // The header's menu of columns, each checked while it shows.
    std::unique_ptr<wxMenu> BuildMenu() const;
    // Pops the menu up over window; a chosen item toggles its column.
    void ShowMenu(wxWindow& window);
    // A width the user dragged stays, and is kept with the columns.
    void KeepDraggedWidth(int column);

private:
    ProcessListCtrl& list_;
    std::function<SettingsStore*()> settings_;
};

}  // namespace qr
