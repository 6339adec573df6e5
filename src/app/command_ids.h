#pragma once
// Command ids of the ribbon, the context menu and the tray menu. The values
// are the program's own and stay fixed: settings and key tips refer to them.

namespace qr::cmd {

// Application
inline constexpr int IDC_EXIT_APP = 32772;
inline constexpr int ID_CHECK = 32776;
inline constexpr int ID_VELMOR = 32777;
inline constexpr int ID_VELMOR_SUPPORT = 32778;
inline constexpr int ID_ABOUT = 32779;
inline constexpr int ID_APP_FEEDBACK = 32801;
inline constexpr int ID_RIBBON_HELP = 32822;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;

// Process commands, answered by the view
inline constexpr int ID_KILL_PROCESS = 32773;
inline constexpr int ID_REFRESH = 32774;
inline constexpr int ID_DOS_DEVICES = 32775;
inline constexpr int ID_RUN_AS_ADMIN = 32780;
inline constexpr int ID_SCAN_LIST_EDIT = 32789;
inline constexpr int ID_SCAN_LIST_ADD = 32790;
inline constexpr int ID_SCAN_LIST_REMOVE = 32791;
inline constexpr int ID_SCAN_LIST_START = 32792;
inline constexpr int ID_SCAN_LIST_STOP = 32793;
inline constexpr int ID_VIEW_EVENT_LOG = 32800;
// The live list's update speed: the button pauses and resumes, its menu
// picks the interval.
inline constexpr int ID_UPDATE_SPEED = 32840;
inline constexpr int ID_UPDATE_SPEED_PAUSED = 32841;
inline constexpr int ID_UPDATE_SPEED_HALF_SECOND = 32842;
inline constexpr int ID_UPDATE_SPEED_ONE_SECOND = 32843;
inline constexpr int ID_UPDATE_SPEED_TWO_SECONDS = 32844;
inline constexpr int ID_UPDATE_SPEED_FIVE_SECONDS = 32845;
inline constexpr int ID_SCAN_KILL_LIST_LOAD = 32802;
inline constexpr int ID_KILL_TREE = 32823;
inline constexpr int ID_SUSPEND_PROCESS = 32824;
inline constexpr int ID_RESUME_PROCESS = 32825;
inline constexpr int ID_SELECT_WINDOW = 32826;
// The process list as a tree of who started whom (checked while shown).
inline constexpr int ID_PROCESS_TREE = 32827;

// Context menu of the process list
inline constexpr int ID_CTX_SHOW_PROCESS_DATA = 190;
inline constexpr int ID_CTX_SHOW_VERSION_DATA = 191;
inline constexpr int ID_CTX_SHOW_MODULES = 192;
inline constexpr int ID_CTX_SHOW_WEB_INFO = 193;
inline constexpr int ID_CTX_ADD_TO_SCAN_LIST = 194;
inline constexpr int ID_CTX_KILL = 195;
inline constexpr int ID_CTX_REMOVE_FROM_SCAN_LIST = 196;
inline constexpr int ID_CTX_SHOW_SERVICES = 197;
inline constexpr int ID_CTX_SHOW_FILE_DATA = 198;
inline constexpr int ID_CTX_KILL_TREE = 199;
inline constexpr int ID_CTX_SUSPEND = 200;
inline constexpr int ID_CTX_RESUME = 201;
// The context menu's ids run from ID_CTX_SHOW_PROCESS_DATA to this one.
inline constexpr int ID_CTX_LAST = ID_CTX_RESUME;

// Looks
inline constexpr int ID_VIEW_APPLOOK_WIN_2000 = 205;
inline constexpr int ID_VIEW_APPLOOK_OFF_XP = 206;
inline constexpr int ID_VIEW_APPLOOK_WIN_XP = 207;
inline constexpr int ID_VIEW_APPLOOK_OFF_2003 = 208;
inline constexpr int ID_VIEW_APPLOOK_VS_2005 = 209;
inline constexpr int ID_VIEW_APPLOOK_VS_2008 = 210;
inline constexpr int ID_VIEW_APPLOOK_OFF_2007_BLUE = 215;
inline constexpr int ID_VIEW_APPLOOK_OFF_2007_BLACK = 216;
inline constexpr int ID_VIEW_APPLOOK_OFF_2007_SILVER = 217;
inline constexpr int ID_VIEW_APPLOOK_OFF_2007_AQUA = 218;
inline constexpr int ID_VIEW_APPLOOK_WINDOWS_7 = 219;

// Status bar and output pane
inline constexpr int ID_TOGGLE_APP_STATUS_BAR = 32794;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;
inline constexpr int ID_HIDE_STATUS_BAR = 32781;
inline constexpr int ID_TOOGLE_OUTPUT_PANE = 32782;
inline constexpr int ID_VIEW_OUTPUT_PANE = 32783;
inline constexpr int ID_HIDE_OUTPUT_PANE = 32784;
inline constexpr int ID_STATUS_LINK = 124;
inline constexpr int ID_STATUS_WELCOME = 125;

// Minimize options and tray menu
inline constexpr int ID_MINIMIZE_TASKBAR = 32785;
inline constexpr int ID_MINIMIZE_TRAY = 32819;
inline constexpr int ID_TRAY_FIRST = 32809;
inline constexpr int ID_TRAY_LAST = 32818;
inline constexpr int ID_TRAY_OPEN = 32809;
inline constexpr int ID_TRAY_SCAN_START = 32811;
inline constexpr int ID_TRAY_SCAN_STOP = 32813;
inline constexpr int ID_TRAY_WEB_PAGE = 32814;
inline constexpr int ID_TRAY_ABOUT = 32816;
inline constexpr int ID_TRAY_CLOSE = 32818;

}  // namespace qr::cmd
