#include "view/quietreaper_view.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>

#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "details/details_page.h"
#include "engine/bitness_text.h"
#include "engine/kill_outcome_text.h"
#include "report/reporting.h"
#include "engine/process_engine.h"
#include "engine/process_tree.h"
#include "engine/scan_kill_engine.h"
#include "engine/tree_kill_confirmation.h"
#include "platform/process_links.h"
#include "ui/wx_text.h"
#include "view/background_kill.h"
#include "view/context_menu_items.h"
#include "view/ext_tab_ctrl.h"
#include "view/kill_selection.h"
#include "view/list_columns_setting.h"
#include "view/live_process_list.h"
#include "settings/settings_store.h"
#include "view/suspend_selection.h"
#include "view/window_pick.h"
#include "ui/process_icons.h"
#include "ui/process_list_ctrl.h"
#include "ui/process_sort.h"
#include "view/view_commands.h"
#include "view/view_host.h"
#include "view/view_layout.h"
#include "widgets/wnd_resizer.h"
#include "version.h"


namespace qr {

namespace {

constexpr int kUiTimerId = 100;
constexpr int kScanTimerId = 101;
constexpr int kLiveTimerId = 102;
constexpr int kScanTickMs = 1000;
constexpr int kFirstRefreshDelayMs = 50;
constexpr const char* kViewTitle = QR_PRODUCT_TITLE " - Explore and Kill Windows Processes";

const int kViewCommands[] = {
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
    cmd::ID_CTX_RESUME,
};

// The update speeds of the View category's menu, in milliseconds.
std::optional<std::uint32_t> SpeedOfCommand(int id) {
    switch (id) {
        case cmd::ID_UPDATE_SPEED_PAUSED: return 0;
        case cmd::ID_UPDATE_SPEED_HALF_SECOND: return 500;
        case cmd::ID_UPDATE_SPEED_ONE_SECOND: return 1000;
        case cmd::ID_UPDATE_SPEED_TWO_SECONDS: return 2000;
        case cmd::ID_UPDATE_SPEED_FIVE_SECONDS: return 5000;
        default: return std::nullopt;
    }
}

}  // namespace

CQuietreaperView::CQuietreaperView(wxWindow* parent, ViewHost& host, ProcessEngine& engine,
                                   platform::Desktop& desktop, platform::DetailsReaders& readers, ScanKillEngine& scan,
                                   const AppState& state)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxWANTS_CHARS),
      host_(host),
      engine_(engine),
      desktop_(desktop),
      readers_(readers),
      scan_(scan),
      state_(state),
      uiTimer_(this, kUiTimerId),
      // The bar shows the frequency: passes keep to it. The programs it
      // stops are told through the host.
      session_(std::make_unique<ScanSession>(
          engine, scan, static_cast<ScanEffects&>(*this),
          ScanSessionOptions{[this](std::function<void()> work) { CallAfter(std::move(work)); }, false,
                             StartDenial::Parts{engine.facts(), engine.files(),
                                                [this](std::function<void()> work) { CallAfter(std::move(work)); }},
                             KillNoticeParts{[this] { return host_.NotifyOnScanKill(); },
                                             [this](const KillNotice& notice) { host_.ShowKillNotice(notice); }}})),
      scanTimer_(this, kScanTimerId),
      relaunch_(desktop, [this](std::function<void()> work) { CallAfter(std::move(work)); }) {
    liveTimer_.SetOwner(this, kLiveTimerId);
    CreateControls();
    live_ = std::make_unique<LiveProcessList>(engine_, *list_, state_.osIs64Bit,
                                              [this](const std::string& path) { return IconIndexFor(path); });
    live_->SetSuspendedBy([this](const ProcessEntry& entry) {
        return suspended_.Shown(entry.suspended, entry.processId, entry.startTime);
    });
    BindEvents();
}

CQuietreaperView::~CQuietreaperView() {
    pick_.reset();
    uiTimer_.Stop();
    scanTimer_.Stop();
    liveTimer_.Stop();
    session_.reset();
    instantKills_.clear();
    // A kill still waiting ends its wait here; what it posted goes with
    // this window.
    if (kill_) {
        kill_.reset();
        wxEndBusyCursor();
    }
    if (passKill_) {
        passKill_.reset();
        wxEndBusyCursor();
    }
    pass_.reset();
    // The controls go first, while this object is whole: they notify it as
    // they are destroyed (focus and selection changes), and the list must
    // not outlive the image list.
    list_->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
    list_->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    if (resizer_) resizer_->DetachWindow();
    DestroyChildren();
}

void CQuietreaperView::CreateControls() {
    groupBox_ = new wxStaticBox(this, kGroupBoxId, " Process List ");
    osLabel_ = new wxStaticText(this, wxID_ANY, "Operating System: ");
    osEdit_ = new wxTextCtrl(this, kOsEditId, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    isAdminCheck_ = new wxCheckBox(this, kIsAdminCheckId, "Is Admin: ", wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_RIGHT);
    runAsAdminCheck_ = new wxCheckBox(this, kRunAsAdminCheckId, "Run as Admin: ", wxDefaultPosition,
                                      wxDefaultSize, wxALIGN_RIGHT);
    countLabel_ = new wxStaticText(this, wxID_ANY, "Number of Processes:");
    countEdit_ = new wxTextCtrl(this, kCountEditId, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    nextScanLabel_ = new wxStaticText(this, kNextScanLabelId, "Next Scan and Kill: ");
    nextScanProgress_ = new wxGauge(this, kNextScanProgressId, 100);
    list_ = new ProcessListCtrl(this, kProcessListId);
    tabs_ = new CExtTabCtrl(this, kTabCtrlId);
    nextScanLabel_->Hide();
    nextScanProgress_->Hide();
    LayOutControls();
}

void CQuietreaperView::LayOutControls() {
    PlaceViewControls(*this, ViewControls{groupBox_, osLabel_, osEdit_, isAdminCheck_, runAsAdminCheck_, countLabel_,
                                          countEdit_, nextScanLabel_, nextScanProgress_, list_, tabs_},
                      resizer_);
}

void CQuietreaperView::BindEvents() {
    Bind(wxEVT_TIMER, &CQuietreaperView::OnUiTimer, this, kUiTimerId);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnScanTick(); }, kScanTimerId);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnLiveTick(); }, kLiveTimerId);
    for (int id : kViewCommands) {
        Bind(wxEVT_MENU, &CQuietreaperView::OnCommand, this, id);
        Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &CQuietreaperView::OnCommand, this, id);
        Bind(wxEVT_UPDATE_UI, &CQuietreaperView::OnUpdateCommand, this, id);
    }
    Bind(wxEVT_CHAR_HOOK, &CQuietreaperView::OnCharHook, this);
    // The two check boxes only show facts: a click puts the fact back.
    isAdminCheck_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { isAdminCheck_->SetValue(shownIsAdmin_); });
    runAsAdminCheck_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { runAsAdminCheck_->SetValue(shownRunAsAdmin_); });
    Bind(QR_EVT_TAB_CHANGED, &CQuietreaperView::OnTabChanged, this);
    // Selecting a range or clicking a row reports several changes at once;
    // the pages are brought up to date once, after them.
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { RequestDetailsUpdate(); });
    list_->Bind(wxEVT_LIST_ITEM_FOCUSED, [this](wxListEvent&) { RequestDetailsUpdate(); });
    // A click on the row that is selected already changes no selection, yet
    // the user asks for its details again.
    list_->Bind(wxEVT_LEFT_DOWN, &CQuietreaperView::OnListClick, this);
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED,
                [this](wxListEvent&) { selectedCount_ = list_->GetSelectedItemCount(); });
    list_->Bind(wxEVT_LIST_COL_CLICK,
                [this](wxListEvent& e) { OnColumnHeaderClick(list_->LogicalColumn(e.GetColumn())); });
    list_->Bind(wxEVT_LIST_COL_RIGHT_CLICK, &CQuietreaperView::OnColumnRightClick, this);
    // A width the user dragged stays, and is kept with the columns.
    list_->Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent& e) {
        e.Skip();
        const int column = list_->LogicalColumn(e.GetColumn());
        CallAfter([this, column] {
            const int display = list_->DisplayColumn(column);
            if (display < 0) return;
            list_->KeepWidth(column, list_->GetColumnWidth(display));
            SaveListColumns();
        });
    });
    list_->Bind(wxEVT_LIST_KEY_DOWN, &CQuietreaperView::OnListKeyDown, this);
    // The letters are the type-ahead's: a list control that searches its
    // first column by the typed text itself (it holds only the icon, so it
    // always lands on the first row) never sees them.
    list_->Bind(wxEVT_CHAR, [](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        const bool letter = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
        if (!letter || event.HasAnyModifiers()) event.Skip();
    });
    list_->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CQuietreaperView::OnListRightClick, this);
}

wxListCtrl* CQuietreaperView::GetProcessList() const { return list_; }

int CQuietreaperView::HeightForRows(int rows) {
    return ViewHeightForList(*this, list_->HeightForRows(rows));
}

void CQuietreaperView::OnInitialUpdate() {
    if (initialised_) return;
    osEdit_->ChangeValue(ToWx(state_.osDescription));
    initialised_ = true;
    Output("Start Quietreaper", false);

    AddDetailsPages(*tabs_, host_.DetailsPages());
    CreateImageList();
    LoadListSettings();

    uiTimerId_ = kUiTimerId;
    if (!uiTimer_.StartOnce(kFirstRefreshDelayMs)) {
        uiTimerId_ = 0;
        Refresh(-1);
    }
    scanClockReady_ = scanTimer_.Start(kScanTickMs);
    if (!scanClockReady_)
        Output(" Error Creating Kill Process Timer !!!\n Reason: the timer could not be started \n Scan and Kill "
               "feature is NOT available ...",
               false);
    SetMainTitle();
    LoadActiveDataSet();
}

void CQuietreaperView::CreateImageList() {
    defaultProcessIcon_ = DefaultProcessIcon();
    images_ = std::make_unique<wxImageList>(kProcessIconSize, kProcessIconSize, false, 100);
    list_->SetImageList(images_.get(), wxIMAGE_LIST_NORMAL);
    list_->SetImageList(images_.get(), wxIMAGE_LIST_SMALL);
}

void CQuietreaperView::SetMainTitle() { host_.SetMainTitle(kViewTitle); }

void CQuietreaperView::Output(const std::string& text, bool indent) { host_.AddOutputLine(text, indent); }

void CQuietreaperView::OnUiTimer(wxTimerEvent&) {
    uiTimer_.Stop();
    tabs_->SetItemSize(wxSize(60, 24));
    uiTimerId_ = 0;
    Refresh(-1);
}

void CQuietreaperView::Refresh(int row) {
    // A kill that runs refreshes the list itself when it ends.
    if (!initialised_ || kill_) return;
    const auto isAdmin = desktop_.isUserInAdminGroup();
    const auto elevated = desktop_.isRunningAsAdmin();
    shownIsAdmin_ = isAdmin.ok() && isAdmin.value();
    shownRunAsAdmin_ = elevated.ok() && elevated.value();
    isAdminCheck_->SetValue(shownIsAdmin_);
    runAsAdminCheck_->SetValue(shownRunAsAdmin_);

    const auto t0 = std::chrono::steady_clock::now();
    Output("Starting Process Enumeration ...", false);
    live_->FullSnapshot();
    const auto t1 = std::chrono::steady_clock::now();
    FillProcessList(row);
    const int count = engine_.table().count;
    countEdit_->ChangeValue(wxString::Format("%d", count));
    const float seconds = std::chrono::duration<float>(t1 - t0).count();
    Output(ProcessCountLine(count, seconds), false);
}

int CQuietreaperView::IconIndexFor(const std::string& path) {
    if (auto known = iconsByPath_.find(path); known != iconsByPath_.end()) return known->second;
    int index = 0;  // the default icon, always first
    const std::string iconFile = path.empty() ? std::string() : desktop_.findIconFile(path);
    if (!iconFile.empty()) {
        if (auto loaded = iconsByFile_.find(iconFile); loaded != iconsByFile_.end()) {
            index = loaded->second;
        } else {
            const wxBitmap icon = LoadProcessIcon(desktop_, iconFile);
            index = icon.IsOk() ? images_->Add(icon) : 0;
            if (index < 0) index = 0;
            iconsByFile_.emplace(iconFile, index);
        }
    }
    iconsByPath_.emplace(path, index);
    return index;
}

void CQuietreaperView::FillProcessList(int row) {
    if (!images_) return;
    list_->Freeze();
    images_->RemoveAll();
    images_->Add(defaultProcessIcon_);

    iconsByFile_.clear();
    iconsByPath_.clear();
    std::vector<ProcessRow> rows = live_->RowsOfTable();
    lastFillIconCount_ = images_->GetImageCount();
    const std::vector<SelectedRow> before = row < 0 ? SelectedProcesses() : std::vector<SelectedRow>{};
    list_->SetRows(std::move(rows));
    list_->SizeColumnsToContent();
    SortList(kNameColumn);
    list_->Thaw();
    if (row >= 0 || !SelectProcesses(before)) SelectRow(row < 0 ? 0 : row);
    list_->SetFocus();
}

std::vector<SelectedRow> CQuietreaperView::SelectedProcesses() const {
    std::vector<SelectedRow> selected;
    const long focused = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    for (long item : SelectedRows()) {
        const ProcessRow& row = list_->Row(item);
        // The focused row goes last: it keeps the focus.
        selected.insert(item == focused ? selected.end() : selected.begin(), {item, row.processId, row.startTime});
    }
    return selected;
}

long CQuietreaperView::RowOfProcess(const SelectedRow& process) const {
    for (long item = 0; item < list_->RowCount(); ++item) {
        const ProcessRow& row = list_->Row(item);
        if (row.processId == process.processId && row.startTime == process.startTime) return item;
    }
    return -1;
}

bool CQuietreaperView::SelectProcesses(const std::vector<SelectedRow>& processes) {
    std::vector<long> found;
    for (const SelectedRow& process : processes) {
        const long item = RowOfProcess(process);
        if (item >= 0) found.push_back(item);
    }
    if (found.empty()) return false;
    list_->SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    for (long item : found) list_->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list_->SetItemState(found.back(), wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    list_->EnsureVisible(found.back());
    return true;
}

void CQuietreaperView::OnColumnHeaderClick(int column) {
    if (column <= kIconColumn || column >= kProcessColumnCount) return;
    ascending_ = AscendingAfterHeaderClick(column, sortColumn_, ascending_);
    SortList(column);
}

void CQuietreaperView::SortList(int column) {
    if (column < 0 || column >= kProcessColumnCount) return;
    list_->SortRows(column, ascending_);
    sortColumn_ = column;
}

void CQuietreaperView::SelectRow(int row) {
    list_->SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    // Past the end (the last row's process was killed) nothing is selected;
    // the details then show the first row.
    if (row < 0 || row >= list_->GetItemCount()) {
        RequestDetailsUpdate();
        return;
    }
    list_->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list_->EnsureVisible(row);
}

std::vector<long> CQuietreaperView::SelectedRows() const {
    std::vector<long> rows;
    for (long item = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = list_->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(item);
    return rows;
}

const std::string& CQuietreaperView::CellText(long row, int column) const {
    return list_->Row(row).texts[static_cast<std::size_t>(column)];
}

std::uint32_t CQuietreaperView::RowProcessId(long row) const { return list_->Row(row).processId; }

void CQuietreaperView::RequestDetailsUpdate() {
    if (detailsPending_) return;
    detailsPending_ = true;
    CallAfter([this] {
        detailsPending_ = false;
        UpdateDetails();
    });
}

void CQuietreaperView::UpdateDetails() {
    if (!pagesShown_) {
        tabs_->SetActiveTab(kProcessDataTab);
        pagesShown_ = true;
    }
    selectedCount_ = list_->GetSelectedItemCount();
    if (selectedCount_ < 2) {
        const long first = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        ShowDetailsFor(first < 0 ? 0 : static_cast<int>(first));
        return;
    }
    if (DetailsPage* page = tabs_->GetDetailsPage(tabs_->GetCurrentTab()))
        page->DisplayProcess(DetailsSelection(MULTIPLE_SELECTION));
}

void CQuietreaperView::ShowDetailsFor(int row) {
    int position = -1;
    bool serviceHost = false;
    if (row >= 0 && row < list_->GetItemCount()) {
        const std::uint32_t id = RowProcessId(row);
        position = engine_.FindEntry(id);
        serviceHost = readers_.isServiceHost(id, CellText(row, kNameColumn));
    }
    ApplyServiceHostRule(*tabs_, serviceHost);
    DetailsPage* page = tabs_->GetDetailsPage(tabs_->GetCurrentTab());
    if (page == nullptr) return;
    page->DisplayProcess(position < 0 ? DetailsSelection() : DetailsSelection(engine_.table()[position]));
}

void CQuietreaperView::OnTabChanged(wxCommandEvent&) { UpdateDetails(); }

void CQuietreaperView::OnListClick(wxMouseEvent& event) {
    // A click sets the list's own starting row for Shift.
    keyAnchor_ = -1;
    RequestDetailsUpdate();
    event.Skip();
}

void CQuietreaperView::ShowTab(int tab) {
    tabs_->SetActiveTab(tab);
    UpdateDetails();
}

void CQuietreaperView::TypeAhead(int key) {
    std::vector<std::string> names;
    const int count = list_->GetItemCount();
    names.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) names.push_back(CellText(row, kNameColumn));
    const auto chosen = ChooseTypeAheadRow(typeAhead_, key, names);
    if (!chosen) return;
    SelectRow(*chosen);
    keyAnchor_ = *chosen;
}

bool CQuietreaperView::ExtendFromKeyAnchor(int key) {
    if (keyAnchor_ < 0 || keyAnchor_ >= list_->GetItemCount()) return false;
    long focused = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (focused < 0) focused = keyAnchor_;
    const long next = key == WXK_DOWN ? focused + 1 : focused - 1;
    if (next < 0 || next >= list_->GetItemCount()) return true;
    const long first = std::min<long>(keyAnchor_, next);
    const long last = std::max<long>(keyAnchor_, next);
    list_->SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    for (long row = first; row <= last; ++row) list_->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list_->SetItemState(next, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    list_->EnsureVisible(next);
    RequestDetailsUpdate();
    return true;
}

void CQuietreaperView::OnListKeyDown(wxListEvent& event) {
    const int key = event.GetKeyCode();
    if (key != WXK_SHIFT) keyAnchor_ = -1;
    if (key >= 'A' && key <= 'Z') {
        TypeAhead(key);
        return;
    }
    if (key >= 'a' && key <= 'z') {
        TypeAhead(key - 'a' + 'A');
        return;
    }
    event.Skip();
}

void CQuietreaperView::OnCharHook(wxKeyEvent& event) {
    // Ctrl+PageDown and Ctrl+PageUp switch the details tabs wherever the
    // focus is in the view.
    if (tabs_->HandleTabSwitchKey(event)) return;
    // Shift with an arrow extends from the row the letters chose: the list
    // itself knows only the rows a click or its own keys started from.
    const int key = event.GetKeyCode();
    if ((key == WXK_DOWN || key == WXK_UP) && event.GetModifiers() == wxMOD_SHIFT && list_->HasFocus() &&
        ExtendFromKeyAnchor(key))
        return;
    if (key == WXK_ESCAPE && IsWindowPickActive()) {
        pick_->Cancel();
        return;
    }
    switch (key) {
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
        case WXK_ESCAPE:
            return;  // the form never closes or presses a default button
        case WXK_F5:
            Refresh(-1);
            break;
        case WXK_SPACE:
            // Space in a text field types a blank; elsewhere in the view it
            // pauses and resumes the list.
            if (event.HasAnyModifiers() || dynamic_cast<wxTextCtrl*>(FindFocus()) != nullptr) break;
            TogglePause();
            return;
        default:
            break;
    }
    event.Skip();
}

std::unique_ptr<wxMenu> CQuietreaperView::BuildContextMenu() {
    selectedCount_ = list_->GetSelectedItemCount();
    const auto items = ContextMenuItems(selectedCount_);
    if (items.empty()) return nullptr;
    auto menu = std::make_unique<wxMenu>();
    for (const ContextMenuItem& item : items) {
        if (item.id == 0)
            menu->AppendSeparator();
        else
            menu->Append(item.id, ToWx(item.text));
    }
    return menu;
}

void CQuietreaperView::OnListRightClick(wxListEvent&) {
    std::unique_ptr<wxMenu> menu = BuildContextMenu();
    if (!menu) return;
    PopupMenu(menu.get());
}

void CQuietreaperView::KillSelectedProcesses(bool withTree) {
    if (kill_ || passKill_ || !initialised_) return;
    std::vector<SelectedRow> rows;
    for (long item : SelectedRows()) {
        const ProcessRow& row = list_->Row(item);
        rows.push_back({item, row.processId, row.startTime});
    }
    selectedCount_ = static_cast<int>(rows.size());
    rowAfterKill_ = static_cast<int>(RowAfterKill(rows));
    killRows_ = SelectedProcesses();

    KillConfirmation* ask = state_.confirmKills ? &host_.KillQuestions() : nullptr;
    std::vector<KillTarget> targets = KillTargetsFrom(rows);
    if (withTree && !targets.empty()) {
        // The tree as it is now; the question names the lowest selected row.
        const auto links = platform::ReadProcessLinks();
        if (links) targets = ProcessTreeTargets(engine_, targets, *links);
        if (ask != nullptr) {
            const ProcessRow& root = list_->Row(rows.back().row);
            if (ask->ConfirmKillTree(static_cast<std::int32_t>(root.processId), CellText(rows.back().row, kNameColumn),
                                     static_cast<int>(targets.size())) != ConfirmResult::Ok) {
                killRows_.clear();
                return;
            }
            treeQuestions_ = std::make_unique<TreeKillConfirmation>(*ask);
            ask = treeQuestions_.get();
        }
    }
    wxBeginBusyCursor();
    kill_ = std::make_unique<BackgroundKill>(
        engine_, targets, ask, [this](std::function<void()> work) { CallAfter(std::move(work)); },
        [this](const KillOutcome& outcome) { ReportKillOutcome(outcome); },
        // The kill is let go once its own call has returned.
        [this](const std::vector<KillOutcome>&) { CallAfter([this] { EndKill(); }); });
    kill_->Start();
}

void CQuietreaperView::ReportKillOutcome(const KillOutcome& outcome) {
    const auto line = KillOutcomeLine(outcome);
    if (!line) return;  // declined: nothing is reported
    Output(*line, true);
    host_.WriteEvent(*line);
}

void CQuietreaperView::EndKill() {
    kill_.reset();
    treeQuestions_.reset();
    wxEndBusyCursor();
    tabs_->SetActiveTab(kProcessDataTab);
    // Nothing of the selection ended (the kill was declined or refused): the
    // same processes stay selected, not whatever now stands at their rows.
    Refresh(rowAfterKill_);
    const bool noneEnded = !killRows_.empty() && std::all_of(killRows_.begin(), killRows_.end(), [this](const SelectedRow& process) {
        return RowOfProcess(process) >= 0;
    });
    if (noneEnded) SelectProcesses(killRows_);
    killRows_.clear();
    // A pass that came while the kill (and its questions) ran goes now.
    if (passWaiting_) {
        passWaiting_ = false;
        BeginPass();
    }
}

void CQuietreaperView::SuspendSelectedProcesses(SuspendAction action) {
    if (kill_ || !initialised_) return;
    std::vector<SuspendTarget> targets;
    for (long item : SelectedRows()) {
        const ProcessRow& row = list_->Row(item);
        targets.push_back({row.processId, row.startTime, CellText(item, kNameColumn)});
    }
    SuspendOrResume(engine_.processes(), action, targets, suspended_, [this](const std::string& line) {
        Output(line, true);
        host_.WriteEvent(line);
    });
    Refresh(-1);
}

void CQuietreaperView::StartWindowPick() {
    if (!initialised_) return;
    if (!pick_) pick_ = std::make_unique<WindowPick>(*this);
    pick_->Start([this](std::uint32_t processId) { SelectPickedProcess(processId); });
}

bool CQuietreaperView::IsWindowPickActive() const { return pick_ && pick_->Active(); }

void CQuietreaperView::SelectPickedProcess(std::uint32_t processId) {
    if (processId == 0) return;
    const auto rowOf = [this, processId]() -> long {
        for (long item = 0; item < list_->RowCount(); ++item)
            if (list_->Row(item).processId == processId) return item;
        return -1;
    };
    // A process started since the last refresh is listed first.
    if (rowOf() < 0) Refresh(-1);
    const long item = rowOf();
    if (item < 0) return;
    SelectRow(static_cast<int>(item));
    list_->SetFocus();
}

void CQuietreaperView::RunAsAdmin() {
    // While the system's question is open, a second command asks nothing.
    relaunch_.Start({"/NO_SPLASH"}, [this](platform::Status started) { RunAsAdminEnded(started); });
}

void CQuietreaperView::RunAsAdminEnded(platform::Status started) {
    if (!started) {
        // Declined, refused, timed out or unavailable: this instance goes on.
        Output(RunAsAdminFailedText(engine_.facts().errorText(started.error)), false);
        return;
    }
    host_.WriteEvent("Velmor Quietreaper Switch to Admin Mode");
    host_.CloseMainWindow();  // this instance ends while the elevated one starts
}

void CQuietreaperView::OnCommand(wxCommandEvent& event) {
    const int id = event.GetId();
    const int tab = TabForShowCommand(id);
    if (tab >= 0) {
        ShowTab(tab);
        return;
    }
    if (const auto speed = SpeedOfCommand(id)) {
        SetRefreshInterval(*speed);
        return;
    }
    switch (id) {
        case cmd::ID_KILL_PROCESS:
        case cmd::ID_CTX_KILL:
            KillSelectedProcesses();
            break;
        case cmd::ID_KILL_TREE:
        case cmd::ID_CTX_KILL_TREE:
            KillSelectedProcessTrees();
            break;
        case cmd::ID_SUSPEND_PROCESS:
        case cmd::ID_CTX_SUSPEND:
            SuspendSelectedProcesses(SuspendAction::Suspend);
            break;
        case cmd::ID_RESUME_PROCESS:
        case cmd::ID_CTX_RESUME:
            SuspendSelectedProcesses(SuspendAction::Resume);
            break;
        case cmd::ID_SELECT_WINDOW:
            StartWindowPick();
            break;
        case cmd::ID_REFRESH:
            Refresh(-1);
            break;
        case cmd::ID_DOS_DEVICES:
            host_.ShowDosDevices(engine_.driveMap());
            break;
        case cmd::ID_RUN_AS_ADMIN:
            RunAsAdmin();
            break;
        case cmd::ID_VIEW_EVENT_LOG:
            host_.ShowEventLog();
            break;
        case cmd::ID_SCAN_LIST_EDIT:
            if (!session_->Active()) {
                // The editor lists the engine's table: no timed refresh changes it meanwhile.
                dialogOpen_ = true;
                host_.EditScanKillDataSet(scan_, engine_);
                dialogOpen_ = false;
            }
            break;
        case cmd::ID_SCAN_KILL_LIST_LOAD:
            if (!session_->Active()) {
                dialogOpen_ = true;
                LoadPickedDataSet();
                dialogOpen_ = false;
            }
            break;
        case cmd::ID_UPDATE_SPEED:
            TogglePause();
            break;
        case cmd::ID_SCAN_LIST_ADD:
            if (!session_->Active()) ChangeScanList(true);
            break;
        case cmd::ID_SCAN_LIST_REMOVE:
            if (!session_->Active()) ChangeScanList(false);
            break;
        // A pass works on the names it took when it began: the list may
        // change while scanning runs.
        case cmd::ID_CTX_ADD_TO_SCAN_LIST:
            ChangeScanList(true);
            break;
        case cmd::ID_CTX_REMOVE_FROM_SCAN_LIST:
            ChangeScanList(false);
            break;
        case cmd::ID_SCAN_LIST_START:
            StartScan();
            break;
        case cmd::ID_SCAN_LIST_STOP:
            StopScan();
            break;
        default:
            break;
    }
}

void CQuietreaperView::OnUpdateCommand(wxUpdateUIEvent& event) {
    if (const auto speed = SpeedOfCommand(event.GetId())) {
        event.Enable(true);
        event.Check(*speed == refreshMs_);
        return;
    }
    if (event.GetId() == cmd::ID_UPDATE_SPEED) {
        event.Enable(true);
        return;
    }
    ViewCommandState state;
    state.selectedCount = list_->GetSelectedItemCount();
    const auto elevated = desktop_.isRunningAsAdmin();
    state.runningAsAdmin = elevated.ok() && elevated.value();
    state.killRunning = kill_ != nullptr || passKill_ != nullptr;
    state.scanActive = session_->Active();
    state.scanListCount = session_->dataSet().scanKillList.count();
    state.scanClockReady = scanClockReady_;
    if (const auto enabled = ViewCommandEnabled(event.GetId(), state)) event.Enable(*enabled);
    else event.Skip();
}

// ---- scan-and-kill -----------------------------------------------------------

void CQuietreaperView::LoadActiveDataSet() {
    const ActiveDataSetLoad load = host_.LoadActiveDataSet(scan_);
    session_->DataSetLoaded();
    if (load.note) Report(*load.note);
}

void CQuietreaperView::LoadPickedDataSet() {
    const std::optional<ScanKillDataSet> picked = host_.PickStoredDataSet();
    if (!picked) return;  // cancelled: nothing changes
    for (const ScanReport& report : TakePickedDataSet(scan_, *picked)) Report(report);
}

void CQuietreaperView::ChangeScanList(bool add) {
    // Names are read first: each report may let the window handle events.
    std::vector<std::string> names;
    for (long row : SelectedRows()) names.push_back(CellText(row, kNameColumn));
    for (const std::string& name : names) {
        const auto report = add ? session_->AddToScanList(name) : session_->RemoveFromScanList(name);
        if (report) Report(*report);
    }
}

void CQuietreaperView::StartScan() { session_->StartScan(); }

void CQuietreaperView::StopScan() { session_->StopScan(); }

void CQuietreaperView::OnScanTick() { session_->OnScanTick(); }

void CQuietreaperView::Report(const ScanReport& report) {
    Output(report.text, false);
    if (report.logged) host_.WriteEvent(report.text);
}

void CQuietreaperView::ShowNextScan(bool visible, int range) {
    // The bar's range holds every frequency of the table (a day is 86400).
    nextScanProgress_->SetRange(std::max(range, 1));
    nextScanProgress_->SetValue(0);
    nextScanLabel_->Show(visible);
    nextScanProgress_->Show(visible);
}

void CQuietreaperView::SetNextScanPosition(int position) {
    nextScanProgress_->SetValue(std::clamp(position, 0, nextScanProgress_->GetRange()));
}

void CQuietreaperView::StartPass() {
    // A manual kill may have its question on screen (the tick arrives in the
    // question's own event loop): the pass waits for that kill to end.
    if (kill_) {
        passWaiting_ = true;
        return;
    }
    BeginPass();
}

void CQuietreaperView::BeginPass() {
    // No ticks while a pass runs; the clock starts again when it has ended.
    scanTimer_.Stop();
    pass_ = session_->BeginPass();
    if (pass_->targets().empty()) {
        EndPass();
        return;
    }
    wxBeginBusyCursor();
    passKill_ = std::make_unique<BackgroundKill>(
        engine_, pass_->targets(), nullptr, [this](std::function<void()> work) { CallAfter(std::move(work)); },
        [this](const KillOutcome& outcome) {
            session_->KillOutcomeSeen(outcome);
            ReportKillOutcome(outcome);
        },
        // The kill is let go once its own call has returned.
        [this](const std::vector<KillOutcome>&) {
            CallAfter([this] {
                passKill_.reset();
                wxEndBusyCursor();
                EndPass();
            });
        });
    passKill_->Start();
}

void CQuietreaperView::EndPass() {
    const bool killed = session_->EndPass(*pass_);
    pass_.reset();
    // The pass read names alone; the list shows what survived its kills.
    if (killed) {
        engine_.TakeSnapshot(true);
        FillProcessList(-1);
        countEdit_->ChangeValue(wxString::Format("%d", engine_.table().count));
    }
    // The clock starts again with a tick at once, so the next pass comes
    // frequency + 1 ticks after this one ended.
    scanClockReady_ = scanTimer_.Start(kScanTickMs);
    if (scanClockReady_) CallAfter([this] { OnScanTick(); });
}

void CQuietreaperView::KillInstantly(const std::vector<KillTarget>& targets, std::function<void()> ended) {
    // Beside any other kill: these processes are not in the table, so the
    // kill reads nothing that a question on screen could let change.
    instantKills_.push_back(nullptr);
    const auto at = std::prev(instantKills_.end());
    *at = std::make_unique<BackgroundKill>(
        engine_, targets, nullptr, [this](std::function<void()> work) { CallAfter(std::move(work)); },
        [this](const KillOutcome& outcome) {
            session_->KillOutcomeSeen(outcome);
            ReportKillOutcome(outcome);
        },
        // The kill is let go once its own call has returned.
        [this, at, ended](const std::vector<KillOutcome>&) {
            CallAfter([this, at, ended] {
                instantKills_.erase(at);
                ended();
            });
        });
    (*at)->Start();
}

void CQuietreaperView::RefreshSoon() {
    uiTimerId_ = kUiTimerId;
    if (!uiTimer_.StartOnce(kFirstRefreshDelayMs)) {
        uiTimerId_ = 0;
        Refresh(-1);
    }
}

}  // namespace qr
