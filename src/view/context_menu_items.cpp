#include "view/context_menu_items.h"

#include "app/command_ids.h"

namespace qr {

std::vector<ContextMenuItem> ContextMenuItems(int selectedCount) {
    using namespace cmd;
    if (selectedCount <= 0) return {};
    if (selectedCount == 1) {
        return {{ID_CTX_SHOW_PROCESS_DATA, "Show Process Data"},
                {ID_CTX_SHOW_VERSION_DATA, "Show Version Data"},
                {ID_CTX_SHOW_MODULES, "Show Loaded Modules"},
                {ID_CTX_SHOW_SERVICES, "Show Services Data"},
                {ID_CTX_SHOW_FILE_DATA, "Show File Data"},
                {ID_CTX_SHOW_WEB_INFO, "Show Web Informations"},
                {0, ""},
                {ID_CTX_ADD_TO_SCAN_LIST, "Add Process to Scan List"},
                {ID_CTX_REMOVE_FROM_SCAN_LIST, "Remove Process from Scan List"},
                {0, ""},
                {ID_CTX_KILL, "Kill Process"},
                {ID_CTX_KILL_TREE, "Kill Process Tree"},
                {0, ""},
                {ID_CTX_SUSPEND, "Suspend Process"},
                {ID_CTX_RESUME, "Resume Process"}};
    }
    return {{ID_CTX_ADD_TO_SCAN_LIST, "Add Processes to Scan List"},
            {ID_CTX_REMOVE_FROM_SCAN_LIST, "Remove Processes from Scan List"},
            {0, ""},
            {ID_CTX_KILL, "Kill Processes"},
            {ID_CTX_KILL_TREE, "Kill Process Trees"},
            {0, ""},
            {ID_CTX_SUSPEND, "Suspend Processes"},
            {ID_CTX_RESUME, "Resume Processes"}};
}

}  // namespace qr
