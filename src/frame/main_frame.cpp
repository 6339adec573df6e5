#include "frame/main_frame.h"

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/aui/dockart.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/ribbon/bar.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "app/command_ids.h"
#include "data/event_log_queue.h"
#include "data/user_prompts.h"
#include "frame/look_store.h"
#include "frame/main_status_bar.h"
#include "frame/output_wnd.h"
#include "frame/ribbon_layout.h"
#include "frame/standard_view_host.h"
#include "frame/tray_icon.h"
#include "frame/window_mapping.h"
#include "frame/web_pages.h"
#include "platform/platform.h"
#include "settings/settings_store.h"
#include "ui/art.h"
#include "ui/wx_text.h"
#include "view/quietreaper_view.h"

namespace qr {

namespace {

constexpr int kOutputPaneId = 149;
// Rows of the process list the window never goes below (a process, its
// neighbours and room to scroll), and those the output pane gives its
// height up for before it shrinks the list.
constexpr int kMinimumListRows = 3;
constexpr int kPreferredListRows = 8;
// Size of the frame before any placement is applied.
const wxSize kDefaultFrameSize(1100, 860);
const wxSize kMinimumFrameSize(480, 360);

wxColour ToColour(Rgb rgb) {
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The quick access row drawn in the look's ribbon colour.
class LookToolBarArt : public wxAuiGenericToolBarArt {
public:
    explicit LookToolBarArt(const wxColour& base) : base_(base) { m_baseColour = base; }
    wxAuiToolBarArt* Clone() override { return new LookToolBarArt(base_); }
    void UpdateColoursFromSystem() override {
        wxAuiGenericToolBarArt::UpdateColoursFromSystem();
        m_baseColour = base_;
    }

private:
    wxColour base_;
};

}  // namespace

CMainFrame::CMainFrame(FrameParts parts, bool createView)
    : wxFrame(nullptr, wxID_ANY, kFrameTitle, wxDefaultPosition, kDefaultFrameSize),
      parts_(parts),
      urlOpener_([this](const std::string& url) { return parts_.platform.desktop.openUrl(url); }) {
    SetIcons(ApplicationIcons());
    SetMinSize(kMinimumFrameSize);
    // Menu and tool help must never overwrite the welcome text.
    SetStatusBarPane(-1);

    tray_ = new CTrayIcon(
        this, [this] { RestoreFromTray(); }, [this](int id) { return QueryCommandState(id).enabled; },
        parts_.settings);

    std::uint32_t toTray = 1;
    if (parts_.settings.ReadDword(kMinimizeToTraySetting, toTray)) minimizeToTray_ = toTray != 0;
    currentLook_ = ReadApplicationLook();

    CreateQuickAccessBar();
    ribbon_ = std::make_unique<CMainRibbon>(this);
    dockHost_ = new wxPanel(this, wxID_ANY);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(quickAccess_, 0, wxEXPAND);
    column->Add(ribbon_->GetBar(), 0, wxEXPAND);
    column->Add(dockHost_, 1, wxEXPAND);
    SetSizer(column);

    CreateMainStatusBar();
    // The docking area needs its real size before the first pane goes in:
    // a new dock takes at most a third of the area it is measured against.
    Layout();
    dock_.SetManagedWindow(dockHost_);
    CreateOutputPane();
    if (createView) CreateView();
    ApplyApplicationLook(currentLook_);
    dock_.Update();

    BindCommands();
    BindFrameEvents();
    // Bound after the docking manager's own handler, which lays the panes
    // out first.
    dockHost_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        FitPanesToHeight();
    });
    UpdateMinimumSize();
    FitPanesToHeight();
    normalRect_ = {GetPosition().x, GetPosition().y, GetSize().GetWidth(), GetSize().GetHeight()};
    WatchEventLog();
}

void CMainFrame::WatchEventLog() {
    // The queue calls from its worker thread; the line is shown on the
    // user-interface thread, once when writing starts failing and once
    // when it works again.
    parts_.eventLog.SetStateCallback([this](const EventLogWriteState& state) {
        CallAfter([this, text = EventLogStateText(state)] { AddOutputLine(text, false); });
    });
}

CMainFrame::~CMainFrame() {
    // Event log messages must not reach a frame that is gone.
    parts_.eventLog.SetStateCallback(nullptr);
    dock_.UnInit();
    // The view reports to its host, a member of this frame: it goes first.
    if (viewLink_ != nullptr) {
        viewLink_->Destroy();
        viewLink_ = nullptr;
    }
    if (tray_ != nullptr) {
        // An icon left in the notification area would keep the program alive.
        // The frame is destroyed from the idle loop, never from inside the
        // icon's own handlers, so the icon can go at once.
        tray_->RemoveIcon();
        delete tray_;
        tray_ = nullptr;
    }
}

void CMainFrame::CreateQuickAccessBar() {
    quickAccess_ = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxAUI_TB_HORZ_LAYOUT | wxAUI_TB_TEXT);
    quickAccess_->SetToolBitmapSize(wxSize(16, 16));
    // The document commands keep the toolkit's stock images.
    const struct {
        int id;
        wxArtID art;
        const char* tip;
    } documents[] = {{cmd::ID_FILE_NEW, wxART_NEW, "New"},
                     {cmd::ID_FILE_OPEN, wxART_FILE_OPEN, "Open"},
                     {cmd::ID_FILE_SAVE, wxART_FILE_SAVE, "Save"},
                     {cmd::ID_FILE_PRINT_DIRECT, wxART_PRINT, "Quick Print"}};
    for (const auto& tool : documents) {
        quickAccess_->AddTool(tool.id, wxEmptyString, wxArtProvider::GetBitmapBundle(tool.art, wxART_TOOLBAR, wxSize(16, 16)),
                              tool.tip);
    }
    quickAccess_->AddStretchSpacer();
    quickAccess_->AddTool(kStyleToolId, kStyleMenuText, ArtBundle("style.svg", 16),
                          wxString::Format("Style (%c)", kStyleKeyTip));
    quickAccess_->SetToolDropDown(kStyleToolId, true);
    quickAccess_->AddTool(cmd::ID_APP_ABOUT, wxEmptyString, ArtBundle("about.svg", 16),
                          wxString::Format("About (%c)", kAboutKeyTip));
    quickAccess_->Realize();
}

void CMainFrame::CreateMainStatusBar() {
    // The status bar's own command id (59393) is above the toolkit's window ids.
    statusBar_ = new CMainStatusBar(this, wxID_ANY, MakerWebHost(parts_.settings));
    SetStatusBar(statusBar_);
    if (GetStatusBar() == nullptr) {
        statusBar_ = nullptr;
        parts_.prompts.ShowMessage("Critical Internal Error !!! Unable to Create Status Bar", MessageIcon::Error);
    }
}

void CMainFrame::CreateOutputPane() {
    outputWnd_ = new COutputWnd(dockHost_);
    outputWnd_->SetId(kOutputPaneId);
    wxAuiPaneInfo pane;
    pane.Name(kOutputPaneName)
        .Caption("Output")
        .Bottom()
        .Layer(0)
        .BestSize(wxSize(400, 150))
        // A line and the tab below it, at the screen's scaling.
        .MinSize(FromDIP(wxSize(100, 60)))
        .FloatingSize(wxSize(600, 200))
        .CaptionVisible(true)
        .CloseButton(true)
        .MaximizeButton(false)
        .Floatable(true)
        .Dockable(true)
        .Icon(ArtBundle("output_pane_icon.svg", 16));
    dock_.AddPane(outputWnd_, pane);
}

void CMainFrame::CreateView() {
    viewHost_ = std::make_unique<StandardViewHost>(*this, *this, parts_, [this](const std::string& title,
                                                                                const std::string& text) {
        if (tray_ != nullptr) tray_->ShowNotice(title, text);
    });
    auto* view = new CQuietreaperView(dockHost_, *viewHost_, parts_.engine, parts_.platform.desktop,
                                      parts_.platform.details, parts_.scan, parts_.state);
    viewLink_ = view;
    dock_.AddPane(view, wxAuiPaneInfo().Name("View").CenterPane().PaneBorder(false));
    view->OnInitialUpdate();
}

void CMainFrame::AddOutputLine(const std::string& text, bool indent) {
    if (outputWnd_ == nullptr) return;
    outputWnd_->InsertLine(FormatOutputLine(CurrentOutputTimestamp(), text, indent));
}

// ---- placement -------------------------------------------------------------

void CMainFrame::RememberNormalRect() {
    if (IsIconized() || IsMaximized() || IsFullScreen() || !IsShown()) return;
    const wxRect rect = GetRect();
    normalRect_ = {rect.x, rect.y, rect.width, rect.height};
}

void CMainFrame::SaveWindowPlacement() {
    RememberNormalRect();
    const bool minimized = IsIconized() || inTray_;
    const WindowPlacement placement =
        DescribePlacement(normalRect_, IsMaximized(), minimized, maximizedBeforeMinimize_);
    TellIfNotStored(kPlacementSetting,
                    parts_.settings.WriteString(kPlacementSetting, FormatWindowPlacement(placement), platform::ValueKind::ExpandableText));
}

void CMainFrame::TellIfNotStored(const std::string& name, const platform::Status& stored) {
    // A box rather than a line: the pane may be hidden, or the window closing.
    if (SettingLossToTell(parts_.platform.settingsKey, stored)) parts_.prompts.ShowMessage(SettingNotStoredText(parts_.platform.facts, name, stored), MessageIcon::Exclamation);
}

std::vector<ScreenRect> CMainFrame::DisplayWorkAreas() const {
    std::vector<ScreenRect> areas;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect area = wxDisplay(i).GetClientArea();
        areas.push_back({area.x, area.y, area.width, area.height});
    }
    return areas;
}

void CMainFrame::RestoreWindowPlacement(bool startInTray) {
    restoreOutcome_ = {};
    // When the notification area cannot take the icon, the window is shown
    // instead: a window hidden without an icon could never be reached again.
    if (startInTray && HideToTray(true)) {
        restoreOutcome_.inTray = true;
        return;
    }
    std::string text;
    // Not stored: the text stays empty and the default placement applies.
    static_cast<void>(parts_.settings.ReadString(kPlacementSetting, text));
    const std::optional<WindowPlacement> placement = ParseWindowPlacement(text);
    if (!placement) {
        SetSize(kDefaultFrameSize);
        Centre(wxBOTH);
        RememberNormalRect();
        const wxRect rect = GetRect();
        restoreOutcome_.rect = {rect.x, rect.y, rect.width, rect.height};
        PlaceAfterMapping();
        Show();
        return;
    }
    const ScreenRect stored{placement->left, placement->top, placement->right - placement->left,
                            placement->bottom - placement->top};
    const ScreenRect onScreen = BringOntoDisplays(stored, DisplayWorkAreas());
    SetSize(onScreen.x, onScreen.y, onScreen.width, onScreen.height);
    normalRect_ = onScreen;
    restoreOutcome_.fromStoredPlacement = true;
    restoreOutcome_.rect = onScreen;
    restoreOutcome_.maximized = RestoresMaximized(*placement);
    if (!restoreOutcome_.maximized) PlaceAfterMapping();
    Show();
    if (restoreOutcome_.maximized) Maximize(true);
}

void CMainFrame::PlaceAfterMapping() {
    placeOnMapping_ = true;
    PlaceWhenMapped(*this, [this]() -> std::optional<wxPoint> {
        // Given another place by the program before it was mapped: that one stands.
        if (!placeOnMapping_) return std::nullopt;
        placeOnMapping_ = false;
        if (restoreOutcome_.fromStoredPlacement) {
            const ScreenRect onScreen = BringOntoDisplays(
                {restoreOutcome_.rect.x, restoreOutcome_.rect.y, GetSize().x, GetSize().y}, DisplayWorkAreas());
            return wxPoint(onScreen.x, onScreen.y);
        }
        // Centred with the size the window has now on the display it is on.
        const int display = wxDisplay::GetFromWindow(this);
        const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
        return wxPoint(area.x + (area.width - GetSize().x) / 2, area.y + (area.height - GetSize().y) / 2);
    });
}

void CMainFrame::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    if (x != wxDefaultCoord || y != wxDefaultCoord) placeOnMapping_ = false;
    wxFrame::DoSetSize(x, y, width, height, sizeFlags);
}

// ---- small sizes -----------------------------------------------------------

void CMainFrame::FitPanesToHeight() {
    if (viewLink_ == nullptr) return;
    if (dock_.FitBottomDock(viewLink_->HeightForRows(kPreferredListRows))) dock_.Update();
}

void CMainFrame::UpdateMinimumSize() {
    if (viewLink_ == nullptr) return;
    // Everything around the docking area keeps its height; the area needs
    // the view's minimum, the output pane's and the sash between them. The
    // rows' and columns' sizes are known once the list is filled, so this
    // is measured again while the program runs.
    const int around = GetSize().y - dockHost_->GetSize().y;
    const int sash = dock_.GetArtProvider()->GetMetric(wxAUI_DOCKART_SASH_SIZE);
    const int height = around + viewLink_->HeightForRows(kMinimumListRows) + dock_.BottomDockMinimum() + sash;
    // The width at the screen's scaling: the view's lines need it.
    const wxSize minimum(FromDIP(kMinimumFrameSize.x), std::max(FromDIP(kMinimumFrameSize.y), height));
    if (minimum != GetMinSize()) SetMinSize(minimum);
}

// ---- notification area -----------------------------------------------------

bool CMainFrame::HideToTray(bool force) {
    if ((!minimizeToTray_ && !force) || inTray_) return false;
    inTray_ = tray_ != nullptr && tray_->Show();
    if (!inTray_) return false;
    Hide();
    return true;
}

void CMainFrame::RestoreFromTray() {
    if (!inTray_) return;
    if (!tray_->Hide()) return;
    inTray_ = false;
    // A window minimised by the window manager keeps its minimised state
    // while hidden: shown as it is, it would come back minimised and go
    // straight back to the tray. It is restored before it is shown.
    Iconize(false);
    Show();
    Iconize(false);
    Maximize(false);
    Raise();
}

void CMainFrame::SetMinimizeToTray(bool toTray) {
    minimizeToTray_ = toTray;
    TellIfNotStored(kMinimizeToTraySetting,
                    parts_.settings.WriteDword(kMinimizeToTraySetting, toTray ? 1 : 0, platform::ValueKind::Number));
}

// ---- web pages -------------------------------------------------------------

platform::Status CMainFrame::StartBrowser(const std::string& url) {
    wxBusyCursor busy;  // until the browser has been started
    return urlOpener_(url);
}

void CMainFrame::OpenWebPage(const std::string& url) {
    const platform::Status status = StartBrowser(url);
    if (status.ok()) return;
    parts_.prompts.ShowMessage(BrowserStartErrorMessage(ShellResultForError(status.error)),
                               MessageIcon::Exclamation);
}

void CMainFrame::OpenHelpPage(const std::string& url) {
    const platform::Status status = StartBrowser(url);
    if (status.ok()) return;
    parts_.prompts.ShowMessage(
        "An Error Occured Starting your Web Browser " + parts_.platform.facts.errorText(status.error),
        MessageIcon::Exclamation);
}

// ---- look ------------------------------------------------------------------

void CMainFrame::ApplyApplicationLook(int lookId) {
    wxBusyCursor busy;
    currentLook_ = NormaliseLook(lookId);
    style_ = StyleForLook(currentLook_, style_);
    ribbon_->ApplyStyle(style_);
    quickAccess_->SetArtProvider(new LookToolBarArt(ToColour(style_.primary)));
    quickAccess_->Realize();
    ApplyDockStyle();
    Layout();
    Refresh(true);
    Update();
    StoreApplicationLook(currentLook_);
}

void CMainFrame::ApplyDockStyle() {
    unsigned flags = dock_.GetFlags() & ~(wxAUI_MGR_RECTANGLE_HINT | wxAUI_MGR_TRANSPARENT_HINT |
                                          wxAUI_MGR_VENETIAN_BLINDS_HINT | wxAUI_MGR_HINT_FADE);
    flags |= style_.smartDocking ? (wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_HINT_FADE) : wxAUI_MGR_RECTANGLE_HINT;
    dock_.SetFlags(flags);
    wxAuiDockArt* art = dock_.GetArtProvider();
    const wxColour caption = ToColour(style_.paneCaption);
    const wxColour captionText = ToColour(style_.paneCaptionText);
    // The docking area's background stays the system's: the view lets it show through.
    art->SetColour(wxAUI_DOCKART_SASH_COLOUR, ToColour(style_.paneBackground));
    art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, caption);
    art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR, caption.ChangeLightness(130));
    art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, captionText);
    art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, caption);
    art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR, caption.ChangeLightness(130));
    art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, captionText);
    dock_.Update();
}

// ---- status bar and output pane --------------------------------------------

void CMainFrame::ShowStatusBar(bool show) {
    if (statusBar_ != nullptr) {
        statusBar_->Show(show);
        SendSizeEvent();
        Layout();
        UpdateMinimumSize();
    }
    RedockOutputPane();
}

bool CMainFrame::IsOutputPaneShown() {
    return dock_.GetPane(kOutputPaneName).IsShown();
}

void CMainFrame::SetOutputPaneVisible(bool visible) {
    outputPaneVisible_ = visible;
    RedockOutputPane();
    TellIfNotStored(kOutputPaneVisibleSetting,
                    parts_.settings.WriteDword(kOutputPaneVisibleSetting, visible ? 1 : 0, platform::ValueKind::Number));
}

void CMainFrame::RedockOutputPane() {
    wxAuiPaneInfo& pane = dock_.GetPane(kOutputPaneName);
    if (!pane.IsOk()) return;
    pane.Dockable(true).Show(outputPaneVisible_).Dock();
    dock_.Update();
}

}  // namespace qr
