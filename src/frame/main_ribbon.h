#pragma once
// The ribbon of the main window, built from the ribbon table: one page per
// category, one panel per panel, one button bar per group of buttons between
// separators. It knows where each command's buttons are so the frame can
// set their enabled and checked states from its update pass.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <wx/font.h>
#include <wx/menu.h>

#include "frame/app_look.h"
#include "frame/ribbon_layout.h"

class wxRibbonBar;
class wxRibbonButtonBar;
class wxRibbonButtonBarEvent;
class wxIdleEvent;
class wxRibbonPage;
class wxWindow;

namespace qr {

class LazyRibbonPage;
struct ThemeAttributesStore;

struct CommandState {
    bool enabled = false;
    bool checked = false;
};

class CMainRibbon {
public:
    explicit CMainRibbon(wxWindow* parent);

    wxRibbonBar* GetBar() const { return bar_; }

    // Sets the state of every button that sends this command.
    void SetCommandState(int id, const CommandState& state);
    // The state last given to the command's buttons.
    CommandState AppliedState(int id) const;
    // The (first) button bar that holds the command; null when none does
    // (or when its page is not made yet: the pages behind other tabs are
    // made when the program first idles or the page first shows).
    wxRibbonButtonBar* FindButtonBar(int id) const;

    // The drop-down menu of a split button, its items enabled and checked as
    // state tells; null when the command has no menu. The items carry the
    // menu ids of their commands (MenuItemIdFor).
    std::unique_ptr<wxMenu> BuildMenu(int id, const std::function<CommandState(int)>& state) const;

    // Draws the ribbon in a look's art and colours.
    void ApplyStyle(const LookStyle& style);

    // Opens the drop-down of a split button under its arrow.
    void ShowDropDown(wxRibbonButtonBarEvent& event, const std::function<CommandState(int)>& state);

private:
    struct PlacedButton {
        wxRibbonButtonBar* bar;
        bool toggles;  // drawn pressed while checked
    };

    void BuildPages();
    void OnFirstIdle(wxIdleEvent& event);
    void BuildPanels(wxRibbonPage& page, const RibbonCategoryDef& category);
    static void ShowState(const PlacedButton& placed, int id, const CommandState& state);

    wxRibbonBar* bar_ = nullptr;
    std::multimap<int, PlacedButton> buttonBars_;  // command id -> where its buttons are
    std::map<int, CommandState> applied_;
    wxFont panelLabelFont_;
    std::vector<LazyRibbonPage*> lazyPages_;  // children of the bar
    // The theme's font and colours of the panels and of the button bars.
    std::shared_ptr<ThemeAttributesStore> panelAttributes_;
    std::shared_ptr<ThemeAttributesStore> buttonAttributes_;
};

}  // namespace qr
