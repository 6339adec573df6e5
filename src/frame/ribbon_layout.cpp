#include "frame/ribbon_layout.h"

#include <algorithm>
#include <cctype>

#include "app/command_ids.h"
#include "version.h"

namespace qr {

using namespace cmd;

namespace {

RibbonButton Large(int id, const char* text, const char* image) {
    return {id, text, image, RibbonButtonKind::Large, {}};
}

std::vector<RibbonCategoryDef> BuildCategories() {
    const RibbonButton support = Large(ID_VELMOR_SUPPORT, "Bring Velmor Support", "support.svg");
    return {
        {"Quietreaper",
         {
             {"Application", {{Large(IDC_EXIT_APP, "Exit Quietreaper", "exit_app.svg")}}},
             {"", {}},
             {"Kill Process",
              {{Large(ID_KILL_PROCESS, "Kill Process", "kill_process.svg")},
               {Large(ID_KILL_TREE, "Kill Process Tree", "kill_tree.svg")},
               {Large(ID_SUSPEND_PROCESS, "Suspend Process", "suspend_process.svg"),
                Large(ID_RESUME_PROCESS, "Resume Process", "resume_process.svg")}}},
             {"Process List",
              {{Large(ID_REFRESH, "Refresh", "refresh.svg"),
                Large(ID_SELECT_WINDOW, "Select Window", "select_window.svg")}}},
             {"", {}},
             {"Minimize Options",
              {{{ID_MINIMIZE_TASKBAR, "Minimize to TaskBar", "minimize_taskbar.svg", RibbonButtonKind::Check, {}}},
               {{ID_MINIMIZE_TRAY, "Minimize to Tray", "minimize_tray.svg", RibbonButtonKind::Check, {}}}}},
             {"", {}},
             {"About Velmor Quietreaper",
              {{support},
               {Large(ID_RIBBON_HELP, "Get Quietreaper Help", "help.svg")},
               {Large(ID_ABOUT, "About Velmor Quietreaper", "about.svg")}}},
         }},
        {"Advanced",
         {
             {"Kill Process Admin Mode",
              {{{ID_DOS_DEVICES, "", "dos_devices.svg", RibbonButtonKind::Small, {}},
                // The blank after "Run" is a no-break space: the text never wraps there.
                Large(ID_RUN_AS_ADMIN, "Run\xC2\xA0" "As Admin", "run_as_admin.svg")}}},
             {"Scan and Kill",
              {{Large(ID_SCAN_LIST_EDIT, "Setup Scan List", "scan_edit.svg")},
               {Large(ID_SCAN_KILL_LIST_LOAD, "Load Scan List", "scan_load.svg")},
               {Large(ID_SCAN_LIST_ADD, "Add to Scan List", "scan_add.svg"),
                Large(ID_SCAN_LIST_REMOVE, "Remove from Scan List", "scan_remove.svg")},
               {Large(ID_SCAN_LIST_START, "Start Scan and Kill", "scan_start.svg")},
               {Large(ID_SCAN_LIST_STOP, "Stop Scan and Kill", "scan_stop.svg")}}},
         }},
        {"View",
         {
             {"", {{Large(ID_VIEW_EVENT_LOG, "View Event Log", "event_log.svg")}}},
             {"", {{Large(ID_DOS_DEVICES, "DOS Devices", "dos_devices.svg")}}},
             {"", {{{ID_PROCESS_TREE, "Process Tree", "process_tree.svg", RibbonButtonKind::Check, {}}}}},
             {"",
              {{{ID_UPDATE_SPEED,
                 "Update Speed",
                 "refresh.svg",
                 RibbonButtonKind::Split,
                 {{ID_UPDATE_SPEED_PAUSED, "Paused", "Stop refreshing the process list"},
                  {ID_UPDATE_SPEED_HALF_SECOND, "0.5 s", "Refresh the process list every half second"},
                  {ID_UPDATE_SPEED_ONE_SECOND, "1 s", "Refresh the process list every second"},
                  {ID_UPDATE_SPEED_TWO_SECONDS, "2 s", "Refresh the process list every two seconds"},
                  {ID_UPDATE_SPEED_FIVE_SECONDS, "5 s", "Refresh the process list every five seconds"}}}}}},
             {"",
              {{{ID_TOGGLE_APP_STATUS_BAR,
                 "Status Bar",
                 "status_bar.svg",
                 RibbonButtonKind::Split,
                 {{ID_VIEW_STATUS_BAR, "Show the Status Bar", "Show the Status Bar"},
                  {ID_HIDE_STATUS_BAR, "Hide the Status Bar", "Hide the Status Bar"}}}}}},
             {"",
              {{{ID_TOOGLE_OUTPUT_PANE,
                 "Output Pane",
                 "output_pane.svg",
                 RibbonButtonKind::Split,
                 {{ID_VIEW_OUTPUT_PANE, "Show the Output Pane", "Show the Output Pane"},
                  {ID_HIDE_OUTPUT_PANE, "Hide the Output Pane", "Hide the Output Pane"}}}}}},
         }},
        {"Help",
         {
             {"", {{Large(ID_APP_FEEDBACK, "Feedback and Support", "feedback.svg")}}},
             {"", {{Large(ID_CHECK, "Check for Update", "check_update.svg")}}},
             {"", {{Large(ID_VELMOR, "Quietreaper on Velmor", "velmor_web.svg")}}},
             {"", {{support}}},
             {"", {{Large(ID_ABOUT, "About Quietreaper " QR_VERSION_TEXT, "about.svg")}}},
         }},
    };
}

}  // namespace

const std::vector<RibbonCategoryDef>& RibbonCategories() {
    static const std::vector<RibbonCategoryDef> categories = BuildCategories();
    return categories;
}

const std::vector<int>& QuickAccessCommands() {
    static const std::vector<int> ids = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT_DIRECT};
    return ids;
}

const std::vector<RibbonMenuItem>& StyleMenuItems() {
    static const std::vector<RibbonMenuItem> items = {
        {ID_VIEW_APPLOOK_OFF_2007_BLUE, "Office 2007 (&Blue Style)", "Office 2007 (Blue Style)"},
        {ID_VIEW_APPLOOK_OFF_2007_BLACK, "Office 2007 (B&lack Style)", "Office 2007 (Black Style)"},
        {ID_VIEW_APPLOOK_OFF_2007_SILVER, "Office 2007 (&Silver Style)", "Office 2007 (Silver Style)"},
        {ID_VIEW_APPLOOK_OFF_2007_AQUA, "Office 2007 (&Aqua Style)", "Office 2007 (Aqua Style)"},
        {ID_VIEW_APPLOOK_WINDOWS_7, "Win&dows 7", "Windows 7"},
    };
    return items;
}

char KeyTipOf(const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != '&') continue;
        if (p[1] == '&') {  // "&&" is a literal ampersand
            ++p;
            continue;
        }
        return p[1] == '\0' ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(p[1])));
    }
    return 0;
}

std::string WithoutKeyTipMarks(const char* text) {
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '&') {
            if (p[1] != '&') continue;
            ++p;
        }
        out += *p;
    }
    return out;
}

namespace {

const RibbonButton* FindButton(int id) {
    for (const RibbonCategoryDef& category : RibbonCategories())
        for (const RibbonPanelDef& panel : category.panels)
            for (const RibbonGroup& group : panel.groups)
                for (const RibbonButton& button : group)
                    if (button.id == id && button.text[0] != '\0') return &button;
    return nullptr;
}

}  // namespace

std::string CommandPrompt(int id) {
    switch (id) {
    case ID_RUN_AS_ADMIN: return "Run as Velmor Quietreaper as Admin";
    case ID_HIDE_STATUS_BAR: return "Hide the Status Bar";
    case ID_VIEW_OUTPUT_PANE: return "Show the Output Pane";
    case ID_HIDE_OUTPUT_PANE: return "Hide the Output Pane";
    case ID_APP_FEEDBACK: return "Give Feedbak to Velmor";
    case ID_VIEW_STATUS_BAR: return "Show the Status Bar";
    default: break;
    }
    if (const RibbonButton* button = FindButton(id)) return button->text;
    return {};
}

std::vector<int> RibbonCommandIds() {
    std::vector<int> ids;
    auto add = [&ids](int id) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    for (const RibbonCategoryDef& category : RibbonCategories())
        for (const RibbonPanelDef& panel : category.panels)
            for (const RibbonGroup& group : panel.groups)
                for (const RibbonButton& button : group) {
                    add(button.id);
                    for (const RibbonMenuItem& item : button.menu) add(item.id);
                }
    for (int id : QuickAccessCommands()) add(id);
    for (const RibbonMenuItem& item : StyleMenuItems()) add(item.id);
    add(ID_APP_ABOUT);
    return ids;
}

int MenuItemIdFor(int commandId) {
    return commandId >= 32767 ? commandId - kMenuIdShift : commandId;
}

int CommandIdForMenuItem(int menuItemId) {
    return menuItemId >= 32767 - kMenuIdShift ? menuItemId + kMenuIdShift : menuItemId;
}

bool IsViewCommand(int id) {
    switch (id) {
    case ID_KILL_PROCESS:
    case ID_REFRESH:
    case ID_DOS_DEVICES:
    case ID_RUN_AS_ADMIN:
    case ID_SCAN_LIST_EDIT:
    case ID_SCAN_KILL_LIST_LOAD:
    case ID_SCAN_LIST_ADD:
    case ID_SCAN_LIST_REMOVE:
    case ID_SCAN_LIST_START:
    case ID_SCAN_LIST_STOP:
    case ID_VIEW_EVENT_LOG:
    case ID_KILL_TREE:
    case ID_SUSPEND_PROCESS:
    case ID_RESUME_PROCESS:
    case ID_SELECT_WINDOW:
    case ID_PROCESS_TREE:
        return true;
    case ID_UPDATE_SPEED:
    case ID_UPDATE_SPEED_PAUSED:
    case ID_UPDATE_SPEED_HALF_SECOND:
    case ID_UPDATE_SPEED_ONE_SECOND:
    case ID_UPDATE_SPEED_TWO_SECONDS:
    case ID_UPDATE_SPEED_FIVE_SECONDS:
        return true;
    default:
        return id >= ID_CTX_SHOW_PROCESS_DATA && id <= ID_CTX_LAST;
    }
}

}  // namespace qr
