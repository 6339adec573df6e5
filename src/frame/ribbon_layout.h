#pragma once
// What the ribbon holds: categories, panels, button groups (the separators
// between groups), texts, images and drop-down menus. The window side builds
// the ribbon from this table and routes the commands by their ids.

#include <string>
#include <vector>

namespace qr {

enum class RibbonButtonKind {
    Large,  // large image with the text below
    Small,  // small image, no text
    Split,  // runs its command; the arrow opens its menu
    Check,  // large, drawn pressed while its command is checked
};

struct RibbonMenuItem {
    int id;
    const char* text;  // "&" marks the key tip letter
    const char* help;  // shown in the status bar while the item is hovered
};

struct RibbonButton {
    int id;
    const char* text;
    const char* image;  // file name in the art folder; empty for none
    RibbonButtonKind kind;
    std::vector<RibbonMenuItem> menu;  // split buttons only
};

// Buttons between two separators.
using RibbonGroup = std::vector<RibbonButton>;

struct RibbonPanelDef {
    const char* label;  // empty for an unnamed panel
    std::vector<RibbonGroup> groups;
};

struct RibbonCategoryDef {
    const char* label;
    std::vector<RibbonPanelDef> panels;
};

const std::vector<RibbonCategoryDef>& RibbonCategories();

// The quick access toolbar's document commands, in order.
const std::vector<int>& QuickAccessCommands();

// The "Style" drop-down: the five looks the ribbon offers.
inline constexpr const char* kStyleMenuText = "Style";
inline constexpr char kStyleKeyTip = 'S';
inline constexpr char kAboutKeyTip = 'A';
const std::vector<RibbonMenuItem>& StyleMenuItems();

// The letter after "&" in a text, upper-cased; 0 when there is none.
char KeyTipOf(const char* text);

// The text without its "&" marks.
std::string WithoutKeyTipMarks(const char* text);

// The tooltip description of a command; the button text when it has none.
std::string CommandPrompt(int id);

// Every command id the ribbon and its menus can send, without repeats.
std::vector<int> RibbonCommandIds();

// Commands answered by the process list view rather than the frame.
bool IsViewCommand(int id);

// The toolkit's menu items take ids below 32767 only. A command above that
// travels in a menu under a stand-in id 30000 lower (32783 as 2783, 59393
// as 29393); every command below 32767 keeps its own id, and none of those
// lies in the stand-in range.
inline constexpr int kMenuIdShift = 30000;
int MenuItemIdFor(int commandId);
int CommandIdForMenuItem(int menuItemId);

}  // namespace qr
