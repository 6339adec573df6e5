#include "view/view_commands.h"

#include <cstdio>

#include "app/command_ids.h"

namespace qr {

std::optional<bool> ViewCommandEnabled(int commandId, const ViewCommandState& state) {
    using namespace cmd;
    switch (commandId) {
        case ID_KILL_PROCESS:
        case ID_KILL_TREE:
        case ID_SUSPEND_PROCESS:
        case ID_RESUME_PROCESS:
            return state.selectedCount > 0 && !state.killRunning;
        case ID_REFRESH:
        case ID_CTX_KILL:
        case ID_CTX_KILL_TREE:
        case ID_CTX_SUSPEND:
        case ID_CTX_RESUME:
        case ID_SELECT_WINDOW:
            return !state.killRunning;
        case ID_DOS_DEVICES:
        case ID_VIEW_EVENT_LOG:
            return true;
        case ID_RUN_AS_ADMIN:
            return !state.runningAsAdmin;
        case ID_SCAN_LIST_EDIT:
        case ID_SCAN_KILL_LIST_LOAD:
            return !state.scanActive;
        case ID_SCAN_LIST_ADD:
        case ID_SCAN_LIST_REMOVE:
            return !state.scanActive && state.selectedCount >= 1;
        // The context menu's scan list items are offered whenever the menu
        // is (a row is selected), also while scanning runs.
        case ID_CTX_ADD_TO_SCAN_LIST:
        case ID_CTX_REMOVE_FROM_SCAN_LIST:
            return state.selectedCount >= 1;
        case ID_SCAN_LIST_START:
            return !state.scanActive && state.scanListCount >= 1 && state.scanClockReady;
        case ID_SCAN_LIST_STOP:
            return state.scanActive;
        case ID_CTX_SHOW_PROCESS_DATA:
        case ID_CTX_SHOW_VERSION_DATA:
        case ID_CTX_SHOW_MODULES:
        case ID_CTX_SHOW_SERVICES:
        case ID_CTX_SHOW_FILE_DATA:
        case ID_CTX_SHOW_WEB_INFO:
            return true;
        default:
            return std::nullopt;
    }
}

int TabForShowCommand(int commandId) {
    using namespace cmd;
    switch (commandId) {
        case ID_CTX_SHOW_PROCESS_DATA: return 0;
        case ID_CTX_SHOW_VERSION_DATA: return 1;
        case ID_CTX_SHOW_MODULES: return 2;
        case ID_CTX_SHOW_SERVICES: return 3;
        case ID_CTX_SHOW_FILE_DATA: return 4;
        case ID_CTX_SHOW_WEB_INFO: return 5;
        default: return -1;
    }
}

std::string ProcessCountLine(int count, float seconds) {
    char text[128];
    std::snprintf(text, sizeof text, "Number of Processes Found: %d  Time for Process Enumeration: %.3f sec.", count,
                  static_cast<double>(seconds));
    return text;
}

}  // namespace qr
