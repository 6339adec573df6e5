// The command routing of the main frame: the frame's own commands with their
// update handlers, the process commands handed to the view, and the update
// pass that gives every ribbon button its state.
#include <chrono>

#include <wx/accel.h>
#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>

#include "about/about_dlg.h"
#include "app/command_ids.h"
#include "engine/scan_kill_engine.h"
#include "frame/main_frame.h"
#include "frame/main_status_bar.h"
#include "frame/output_wnd.h"
#include "frame/ribbon_layout.h"
#include "frame/web_pages.h"
#include "ui/wx_text.h"
#include "update/update_check_dlg.h"
#include "view/quietreaper_view.h"

namespace qr {

using namespace cmd;

namespace {

// Update passes run on idle, at most this often.
constexpr long long kUpdatePassIntervalMs = 100;

long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void CMainFrame::BindCommands() {
    auto on = [this](int id, auto action) {
        Bind(wxEVT_MENU, [action](wxCommandEvent&) { action(); }, id);
    };
    auto enabled = [this](int id) {
        Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, id);
    };
    auto always = [&](int id, auto action) {
        on(id, action);
        enabled(id);
    };

    always(IDC_EXIT_APP, [this] {
        SaveWindowPlacement();
        Close();
    });
    always(ID_VELMOR, [this] { OpenWebPage(MakerPageUrl(MakerWebHost(parts_.settings), kProductPagePath)); });
    always(ID_VELMOR_SUPPORT, [this] { OpenWebPage(MakerPageUrl(MakerWebHost(parts_.settings), kSupportPagePath)); });
    always(ID_APP_FEEDBACK, [this] { OpenWebPage(MakerPageUrl(MakerWebHost(parts_.settings), kFeedbackPagePath)); });
    always(ID_RIBBON_HELP, [this] { OpenHelpPage(MakerPageUrl(MakerWebHost(parts_.settings), kProductPagePath)); });
    always(ID_STATUS_LINK, [this] { OpenWebPage(MakerPageUrl(MakerWebHost(parts_.settings), kHomePagePath)); });

    for (int look = kFirstLookId; look <= kLastLookId; ++look) {
        on(look, [this, look] { ApplyApplicationLook(look); });
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
            event.Enable(true);
            event.Check(event.GetId() == currentLook_);
        }, look);
    }

    auto statusBarShown = [this] { return statusBar_ != nullptr && statusBar_->IsShown(); };
    always(ID_TOGGLE_APP_STATUS_BAR, [this, statusBarShown] { ShowStatusBar(!statusBarShown()); });
    on(ID_VIEW_STATUS_BAR, [this] { ShowStatusBar(true); });
    on(ID_HIDE_STATUS_BAR, [this] { ShowStatusBar(false); });
    Bind(wxEVT_UPDATE_UI, [statusBarShown](wxUpdateUIEvent& event) {
        event.Enable(true);
        event.Check(statusBarShown());
    }, ID_VIEW_STATUS_BAR);
    Bind(wxEVT_UPDATE_UI, [statusBarShown](wxUpdateUIEvent& event) {
        event.Enable(true);
        event.Check(!statusBarShown());
    }, ID_HIDE_STATUS_BAR);

    always(ID_TOOGLE_OUTPUT_PANE, [this] { SetOutputPaneVisible(!outputPaneVisible_); });
    on(ID_VIEW_OUTPUT_PANE, [this] { SetOutputPaneVisible(true); });
    on(ID_HIDE_OUTPUT_PANE, [this] { SetOutputPaneVisible(false); });
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        event.Enable(true);
        event.Check(outputPaneVisible_);
    }, ID_VIEW_OUTPUT_PANE);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        event.Enable(true);
        event.Check(!outputPaneVisible_);
    }, ID_HIDE_OUTPUT_PANE);

    on(ID_MINIMIZE_TASKBAR, [this] { SetMinimizeToTray(false); });
    on(ID_MINIMIZE_TRAY, [this] { SetMinimizeToTray(true); });
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        event.Enable(true);
        event.Check(!minimizeToTray_);
    }, ID_MINIMIZE_TASKBAR);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        event.Enable(true);
        event.Check(minimizeToTray_);
    }, ID_MINIMIZE_TRAY);

    always(ID_CHECK, [this] { RunUpdateDialog(); });
    for (int id : {ID_ABOUT, ID_APP_ABOUT, ID_TRAY_ABOUT}) always(id, [this] { ShowAboutBox(); });

    always(ID_TRAY_OPEN, [this] { RestoreFromTray(); });
    always(ID_TRAY_WEB_PAGE, [this] { OpenWebPage(MakerPageUrl(MakerWebHost(parts_.settings), kProductPagePath)); });
    always(ID_TRAY_CLOSE, [this] {
        SaveWindowPlacement();
        Close();
    });
    // The tray's scan items follow the scan state alone (the ribbon's start
    // also needs the view's clock); the view runs them.
    on(ID_TRAY_SCAN_START, [this] {
        if (viewLink_ != nullptr && TrayCanStartScan()) viewLink_->StartScan();
    });
    on(ID_TRAY_SCAN_STOP, [this] {
        if (viewLink_ != nullptr && viewLink_->GetScanSession().Active()) viewLink_->StopScan();
    });
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(viewLink_ != nullptr && TrayCanStartScan()); },
         ID_TRAY_SCAN_START);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(viewLink_ != nullptr && viewLink_->GetScanSession().Active()); },
         ID_TRAY_SCAN_STOP);

    // The process commands belong to the view.
    for (int id : RibbonCommandIds()) {
        if (!IsViewCommand(id)) continue;
        Bind(wxEVT_MENU, &CMainFrame::OnForwardCommand, this, id);
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnForwardUpdate, this, id);
    }
    Bind(wxEVT_MENU, &CMainFrame::OnForwardCommand, this, ID_CTX_SHOW_PROCESS_DATA, ID_CTX_LAST);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnForwardUpdate, this, ID_CTX_SHOW_PROCESS_DATA, ID_CTX_LAST);

    // Menus carry the high command ids under stand-in ids.
    std::vector<int> menuCommands = RibbonCommandIds();
    for (int id : {ID_TRAY_OPEN, ID_TRAY_SCAN_START, ID_TRAY_SCAN_STOP, ID_TRAY_WEB_PAGE, ID_TRAY_ABOUT, ID_TRAY_CLOSE})
        menuCommands.push_back(id);
    for (int id : menuCommands) {
        if (MenuItemIdFor(id) == id) continue;
        Bind(wxEVT_MENU, [this, id](wxCommandEvent&) { DispatchCommand(id); }, MenuItemIdFor(id));
    }

    wxRibbonBar* bar = ribbon_->GetBar();
    bar->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &CMainFrame::OnRibbonClicked, this);
    bar->Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, &CMainFrame::OnRibbonDropDown, this);
    quickAccess_->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &CMainFrame::OnStyleDropDown, this, kStyleToolId);
    quickAccess_->Bind(wxEVT_TOOL, [this](wxCommandEvent&) { ShowStyleMenu(); }, kStyleToolId);
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, kStyleToolId);

    // Key tips as Alt+letter: "S" opens the looks, "A" the about box.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowStyleMenu(); }, kStyleToolId);
    wxAcceleratorEntry keys[] = {{wxACCEL_ALT, kStyleKeyTip, kStyleToolId},
                                 {wxACCEL_ALT, kAboutKeyTip, ID_APP_ABOUT}};
    SetAcceleratorTable(wxAcceleratorTable(2, keys));
}

bool CMainFrame::RunUpdateDialog() {
    const std::string host = MakerWebHost(parts_.settings);
    UpdateCheckDlgParts parts{parts_.platform.network, parts_.settings, parts_.http, host,
                              MakerPageUrl(host, kProductPagePath),
                              [this](const std::string& url) { OpenWebPage(url); }};
    CUpdateCheckDlg dialog(this, std::move(parts), true);
    dialog.SetNoUpdateCheck(false);
    dialog.RunModal(parts_.answerer);
    TellIfNotStored(kLastCheckTimeSetting, dialog.GetCheck().timeStored());
    return dialog.GetNoUpdateCheck();
}

void CMainFrame::ShowAboutBox() {
    CAboutDlg dialog(this, parts_.platform.network, [this](const std::string& url) { OpenWebPage(url); });
    dialog.RunModal(parts_.answerer);
}

void CMainFrame::BindFrameEvents() {
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        const long long now = NowMs();
        if (now - lastUpdatePassMs_ < kUpdatePassIntervalMs) return;
        lastUpdatePassMs_ = now;
        RunUpdatePass();
        // The list's rows are measured once it is filled.
        UpdateMinimumSize();
        FitPanesToHeight();
    });
    // The close box and the close commands store the placement; a close the
    // desktop forces at log-off (one that cannot be refused) does not.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto()) SaveWindowPlacement();
        // A scan still running ends as a stop ends it, its end row before the run's.
        if (viewLink_ != nullptr && viewLink_->GetScanSession().Active()) viewLink_->StopScan();
        event.Skip();
    });
    Bind(wxEVT_ICONIZE, [this](wxIconizeEvent& event) {
        event.Skip();
        if (!event.IsIconized()) return;
        HideToTray(false);
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (!IsIconized()) maximizedBeforeMinimize_ = IsMaximized();
        RememberNormalRect();
    });
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        event.Skip();
        RememberNormalRect();
    });
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        event.Skip();
        if (outputWnd_ != nullptr) outputWnd_->GetOutputList()->UseInterfaceFont();
    });
    // A pane closed with its caption button leaves outputPaneVisible alone.
    dock_.Bind(wxEVT_AUI_PANE_CLOSE, [](wxAuiManagerEvent& event) { event.Skip(); });
}

void CMainFrame::DispatchCommand(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    GetEventHandler()->ProcessEvent(command);
    RunUpdatePass();
}

namespace {

// A dialog or menu opened from a button takes the pointer away without the
// bar seeing it leave: the button would stay lit and its tooltip on screen
// through the whole command (a kill, say). The bar is told the pointer left.
void ReleaseButtonBar(wxRibbonButtonBar* bar) {
    if (bar == nullptr) return;
    bar->UnsetToolTip();
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(leave);
}

}  // namespace

void CMainFrame::OnRibbonClicked(wxRibbonButtonBarEvent& event) {
    wxRibbonButtonBar* bar = event.GetBar();
    ReleaseButtonBar(bar);
    DispatchCommand(event.GetId());
    ReleaseButtonBar(bar);
}

void CMainFrame::OnRibbonDropDown(wxRibbonButtonBarEvent& event) {
    ReleaseButtonBar(event.GetBar());
    ribbon_->ShowDropDown(event, [this](int id) { return QueryCommandState(id); });
    ReleaseButtonBar(event.GetBar());
    RunUpdatePass();
}

void CMainFrame::OnStyleDropDown(wxAuiToolBarEvent& event) {
    if (!event.IsDropDownClicked()) {
        event.Skip();
        return;
    }
    ShowStyleMenu();
}

void CMainFrame::ShowStyleMenu() {
    wxMenu menu;
    for (const RibbonMenuItem& item : StyleMenuItems()) {
        menu.AppendRadioItem(item.id, ToWx(item.text), ToWx(item.help));
        menu.Check(item.id, item.id == currentLook_);
    }
    const wxRect tool = quickAccess_->GetToolRect(kStyleToolId);
    quickAccess_->PopupMenu(&menu, tool.GetBottomLeft());
    RunUpdatePass();
}

void CMainFrame::OnForwardCommand(wxCommandEvent& event) { ForwardToView(event); }

void CMainFrame::OnForwardUpdate(wxUpdateUIEvent& event) { ForwardToView(event); }

void CMainFrame::ForwardToView(wxEvent& event) {
    if (forwarding_ || viewLink_ == nullptr) {
        event.Skip();
        return;
    }
    forwarding_ = true;
    const bool handled = viewLink_->GetEventHandler()->ProcessEvent(event);
    forwarding_ = false;
    if (!handled) event.Skip();
}

CommandState CMainFrame::QueryCommandState(int id) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(this);
    const bool answered = GetEventHandler()->ProcessEvent(update);
    CommandState state;
    // As in the framework the program comes from: a command that no update
    // handler answers shows disabled.
    state.enabled = answered && (!update.GetSetEnabled() || update.GetEnabled());
    state.checked = answered && update.GetSetChecked() && update.GetChecked();
    return state;
}

void CMainFrame::RunUpdatePass() {
    for (int id : RibbonCommandIds()) {
        const CommandState state = QueryCommandState(id);
        commandStates_[id] = state;
        ribbon_->SetCommandState(id, state);
        if (quickAccess_->FindTool(id) != nullptr && quickAccess_->GetToolEnabled(id) != state.enabled) {
            quickAccess_->EnableTool(id, state.enabled);
            quickAccess_->Refresh(false);
        }
    }
}

bool CMainFrame::TrayCanStartScan() const {
    return viewLink_ != nullptr && !viewLink_->GetScanSession().Active() && parts_.scan.scanKillList.count() > 0;
}

CommandState CMainFrame::GetCommandState(int id) const {
    auto found = commandStates_.find(id);
    return found == commandStates_.end() ? CommandState{} : found->second;
}

}  // namespace qr
