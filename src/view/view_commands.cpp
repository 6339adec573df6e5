#include "view/view_commands.h"

#include <cstdio>

#include "app/command_ids.h"

namespace qr {

const std::vector<int>& ViewCommandIds() {
    static const std::vector<int> ids = {
        cmd::ID_KILL_PROCESS,          cmd::ID_REFRESH,           cmd::ID_DOS_DEVICES,
        cmd::ID_RUN_AS_ADMIN,          cmd::ID_SCAN_LIST_EDIT,    cmd::ID_SCAN_LIST_ADD,
        cmd::ID_SCAN_LIST_REMOVE,      cmd::ID_SCAN_LIST_START,   cmd::ID_SCAN_LIST_STOP,
        cmd::ID_VIEW_EVENT_LOG,        cmd::ID_SCAN_KILL_LIST_LOAD, cmd::ID_CTX_SHOW_PROCESS_DATA,
        cmd::ID_CTX_SHOW_VERSION_DATA, cmd::ID_CTX_SHOW_MODULES,  cmd::ID_CTX_SHOW_WEB_INFO,
        cmd::ID_CTX_ADD_TO_SCAN_LIST,  cmd::ID_CTX_KILL,          cmd::ID_CTX_REMOVE_FROM_SCAN_LIST,
        cmd::ID_CTX_SHOW_SERVICES,     cmd::ID_CTX_SHOW_FILE_DATA,
        cmd::ID_UPDATE_SPEED,          cmd::ID_UPDATE_SPEED_PAUSED,     cmd::ID_UPDATE_SPEED_HALF_SECOND,
        cmd::ID_UPDATE_SPEED_ONE_SECOND, cmd::ID_UPDATE_SPEED_TWO_SECONDS, cmd::ID_UPDATE_SPEED_FIVE_SECONDS,
        cmd::ID_KILL_TREE,              cmd::ID_SUSPEND_PROCESS,         cmd::ID_RESUME_PROCESS,
        cmd::ID_SELECT_WINDOW,          cmd::ID_CTX_KILL_TREE,           cmd::ID_CTX_SUSPEND,
        cmd::ID_CTX_RESUME,             cmd::ID_PROCESS_TREE,
    };
    return ids;
}

std::optional<std::uint32_t> UpdateSpeedOfCommand(int id) {
    switch (id) {
        case cmd::ID_UPDATE_SPEED_PAUSED: return 0;
        case cmd::ID_UPDATE_SPEED_HALF_SECOND: return 500;
        case cmd::ID_UPDATE_SPEED_ONE_SECOND: return 1000;
        case cmd::ID_UPDATE_SPEED_TWO_SECONDS: return 2000;
        case cmd::ID_UPDATE_SPEED_FIVE_SECONDS: return 5000;
        default: return std::nullopt;
    }
}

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
