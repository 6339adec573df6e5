#include "view/quietreaper_view.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"
#include "engine/scan_kill_engine.h"
#include "ui/process_list_ctrl.h"
#include "ui/process_sort.h"
#include "ui/wx_text.h"
#include "view/context_menu_items.h"
#include "view/ext_tab_ctrl.h"
#include "view/process_filter_field.h"
#include "view/view_commands.h"
#include "view/view_host.h"
#include "view/view_layout.h"
#include "view/window_pick.h"
#include "widgets/wnd_resizer.h"
#include "version.h"

namespace qr {

namespace {

constexpr const char* kViewTitle = QR_PRODUCT_TITLE " - Explore and Kill Windows Processes";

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
      soonRefresh_([this] {
          tabs_->SetItemSize(wxSize(60, 24));
          Refresh(-1);
      }) {
    CreateControls();
    CreateParts();
    BindEvents();
}

CQuietreaperView::~CQuietreaperView() {
    pick_.reset();
    soonRefresh_.Stop();
    speed_->Stop();
    // A kill still waiting ends its wait here; what it posted goes with
    // this window.
    scanning_.reset();
    kill_.reset();
    // The controls go first, while this object is whole: they notify it as
    // they are destroyed (focus and selection changes), and the list must
    // not outlive the image list.
    fill_->DetachIcons();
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
    filter_ = new ProcessFilterField(this, kFilterFieldId, [this](const std::string& text) {
        if (finding_) finding_->ApplyFilter(text);
    });
    list_ = new ProcessListCtrl(this, kProcessListId);
    tabs_ = new CExtTabCtrl(this, kTabCtrlId);
    nextScanLabel_->Hide();
    nextScanProgress_->Hide();
    PlaceViewControls(*this, ViewControls{groupBox_, osLabel_, osEdit_, isAdminCheck_, runAsAdminCheck_, countLabel_,
                                          countEdit_, nextScanLabel_, nextScanProgress_, list_, tabs_, filter_},
                      resizer_);
}

void CQuietreaperView::CreateParts() {
    const auto post = [this](std::function<void()> work) { Post(std::move(work)); };
    selection_ = std::make_unique<ListSelection>(*list_);
    sort_ = std::make_unique<ListSort>(*list_);
    fill_ = std::make_unique<ProcessListFill>(engine_, *list_, state_.osIs64Bit, desktop_, *sort_, *selection_);
    suspend_ = std::make_unique<SelectionSuspend>(engine_.processes(), *selection_, [this](const std::string& line) {
        Output(line, true);
        host_.WriteEvent(line);
    });
    fill_->SetSuspendedBy([this](const ProcessEntry& entry) { return suspend_->Shown(entry); });
    details_ = std::make_unique<DetailsHandOff>(post, *list_, *selection_, *tabs_, engine_, readers_);
    keys_ = std::make_unique<TypeAheadKeys>(*list_, *selection_, [this] { RequestDetailsUpdate(); });
    kill_ = std::make_unique<SelectionKill>(
        engine_, *selection_, post, [this](const KillOutcome& outcome) { ReportKillOutcome(outcome); },
        [this](int rowAfter, const std::vector<SelectedRow>& asked) { KillEnded(rowAfter, asked); });
    scanning_ = std::make_unique<ScanDriver>(
        engine_, scan_, host_, post, *nextScanLabel_, *nextScanProgress_,
        ScanDriver::Hooks{[this] { return kill_->Running(); }, [this] { soonRefresh_.Schedule(); },
                          [this] { ShowPassSurvivors(); },
                          [this](const KillOutcome& outcome) { ReportKillOutcome(outcome); }});
    elevation_ = std::make_unique<Elevation>(desktop_, engine_.facts(), host_, post, *isAdminCheck_, *runAsAdminCheck_);
    speed_ = std::make_unique<UpdateSpeed>([this] { return host_.Settings(); }, [this] { OnLiveTick(); });
    columns_ = std::make_unique<ColumnChoice>(*list_, [this] { return host_.Settings(); });
    // The selection may have lost rows that no longer show.
    finding_ = std::make_unique<ListFinding>(*list_, [this] { return host_.Settings(); }, [this] {
        ShowCount();
        RequestDetailsUpdate();
    });
}

void CQuietreaperView::BindEvents() {
    for (int id : ViewCommandIds()) {
        Bind(wxEVT_MENU, &CQuietreaperView::OnCommand, this, id);
        Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &CQuietreaperView::OnCommand, this, id);
        Bind(wxEVT_UPDATE_UI, &CQuietreaperView::OnUpdateCommand, this, id);
    }
    Bind(wxEVT_CHAR_HOOK, &CQuietreaperView::OnCharHook, this);
    Bind(QR_EVT_TAB_CHANGED, [this](wxCommandEvent&) { UpdateDetails(); });
    BindListEvents();
}

void CQuietreaperView::BindListEvents() {
    // Selecting a range or clicking a row reports several changes at once;
    // the pages are brought up to date once, after them.
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { RequestDetailsUpdate(); });
    list_->Bind(wxEVT_LIST_ITEM_FOCUSED, [this](wxListEvent&) { RequestDetailsUpdate(); });
    // A click on the row that is selected already changes no selection, yet
    // the user asks for its details again.
    list_->Bind(wxEVT_LEFT_DOWN, &CQuietreaperView::OnListClick, this);
    list_->Bind(wxEVT_LIST_COL_CLICK,
                [this](wxListEvent& e) { OnColumnHeaderClick(list_->LogicalColumn(e.GetColumn())); });
    list_->Bind(wxEVT_LIST_COL_RIGHT_CLICK, [this](wxListEvent&) { columns_->ShowMenu(*this); });
    // A width the user dragged stays, and is kept with the columns.
    list_->Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent& e) {
        e.Skip();
        const int column = list_->LogicalColumn(e.GetColumn());
        CallAfter([this, column] { columns_->KeepDraggedWidth(column); });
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
    fill_->AttachIcons();
    columns_->Load();
    finding_->LoadTree();
    speed_->Load();

    soonRefresh_.Schedule();
    if (!scanning_->StartClock())
        Output(" Error Creating Kill Process Timer !!!\n Reason: the timer could not be started \n Scan and Kill "
               "feature is NOT available ...",
               false);
    host_.SetMainTitle(kViewTitle);
    scanning_->LoadActiveDataSet();
}

void CQuietreaperView::Output(const std::string& text, bool indent) { host_.AddOutputLine(text, indent); }

void CQuietreaperView::Refresh(int row) {
    // A kill that runs refreshes the list itself when it ends.
    if (!initialised_ || kill_->Running()) return;
    elevation_->ShowFacts();

    const auto t0 = std::chrono::steady_clock::now();
    Output("Starting Process Enumeration ...", false);
    fill_->FullSnapshot();
    const auto t1 = std::chrono::steady_clock::now();
    FillProcessList(row);
    const int count = engine_.table().count;
    ShowCount();
    const float seconds = std::chrono::duration<float>(t1 - t0).count();
    Output(ProcessCountLine(count, seconds), false);
}

void CQuietreaperView::FillProcessList(int row) {
    // Past the end (the last row's process was killed) nothing is selected;
    // the details then show the first row.
    if (!fill_->Fill(row)) RequestDetailsUpdate();
}

void CQuietreaperView::ShowCount() { countEdit_->ChangeValue(ToWx(finding_->CountText())); }

void CQuietreaperView::FocusFilter() {
    filter_->SetFocus();
    filter_->SelectAll();
}

void CQuietreaperView::ClearFilter() { filter_->ClearFilter(); }

void CQuietreaperView::SelectRow(int row) {
    if (!selection_->SelectRow(row)) RequestDetailsUpdate();
}

void CQuietreaperView::OnListClick(wxMouseEvent& event) {
    keys_->Forget();
    RequestDetailsUpdate();
    event.Skip();
}

void CQuietreaperView::OnListKeyDown(wxListEvent& event) {
    if (!keys_->KeyDown(event.GetKeyCode())) event.Skip();
}

void CQuietreaperView::OnCharHook(wxKeyEvent& event) {
    // Ctrl+PageDown and Ctrl+PageUp switch the details tabs wherever the
    // focus is in the view.
    if (tabs_->HandleTabSwitchKey(event)) return;
    // Shift with an arrow extends from the row the letters chose: the list
    // itself knows only the rows a click or its own keys started from.
    const int key = event.GetKeyCode();
    if ((key == WXK_DOWN || key == WXK_UP) && event.GetModifiers() == wxMOD_SHIFT && list_->HasFocus() &&
        keys_->ExtendFromAnchor(key))
        return;
    if (key == WXK_ESCAPE && IsWindowPickActive()) {
        pick_->Cancel();
        return;
    }
    if ((key == 'F' || key == 'f') && event.GetModifiers() == wxMOD_CONTROL) {
        FocusFilter();
        return;
    }
    // The field empties itself; elsewhere in the view Escape does it too.
    if (key == WXK_ESCAPE && !event.HasAnyModifiers()) ClearFilter();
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
    const auto items = ContextMenuItems(list_->GetSelectedItemCount());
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

std::unique_ptr<wxMenu> CQuietreaperView::BuildColumnMenu() const { return columns_->BuildMenu(); }

void CQuietreaperView::OnListRightClick(wxListEvent&) {
    std::unique_ptr<wxMenu> menu = BuildContextMenu();
    if (!menu) return;
    PopupMenu(menu.get());
}

void CQuietreaperView::KillSelectedProcesses(bool withTree) {
    if (kill_->Running() || scanning_->PassKillRunning() || !initialised_) return;
    kill_->Start(withTree, state_.confirmKills ? &host_.KillQuestions() : nullptr);
}

void CQuietreaperView::ReportKillOutcome(const KillOutcome& outcome) {
    const auto line = KillOutcomeLine(outcome);
    if (!line) return;  // declined: nothing is reported
    Output(*line, true);
    host_.WriteEvent(*line);
}

void CQuietreaperView::KillEnded(int rowAfter, const std::vector<SelectedRow>& asked) {
    tabs_->SetActiveTab(kProcessDataTab);
    // Nothing of the selection ended (the kill was declined or refused): the
    // same processes stay selected, not whatever now stands at their rows.
    Refresh(rowAfter);
    const bool noneEnded = !asked.empty() && std::all_of(asked.begin(), asked.end(), [this](const SelectedRow& process) {
        return selection_->RowOfProcess(process) >= 0;
    });
    if (noneEnded) selection_->SelectProcesses(asked);
    // A pass that came while the kill (and its questions) ran goes now.
    scanning_->ManualKillEnded();
}

void CQuietreaperView::SuspendSelectedProcesses(SuspendAction action) {
    if (kill_->Running() || !initialised_) return;
    suspend_->Run(action);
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
    const auto listed = [this, processId] {
        const auto& rows = list_->AllRows();
        return std::any_of(rows.begin(), rows.end(), [processId](const ProcessRow& row) { return row.processId == processId; });
    };
    // A process started since the last refresh is listed first; one the
    // filter hides shows once the filter is gone, one under a closed
    // process once those above it are open.
    if (!listed()) Refresh(-1);
    long item = list_->RevealProcess(processId);
    if (item < 0 && listed() && list_->IsFiltering()) {
        ClearFilter();
        item = list_->RevealProcess(processId);
    }
    if (item < 0) return;
    SelectRow(static_cast<int>(item));
    list_->SetFocus();
}

void CQuietreaperView::OnLiveTick() {
    // The kill, a pass and the dialogs read the table while they work; the
    // first full refresh has not come yet either.
    if (!initialised_ || soonRefresh_.Pending() || kill_->Running() || scanning_->Busy() || dialogOpen_) return;
    if (!fill_->Tick()) return;
    ShowCount();
    // The selected process's data follows; other pages show what does not change.
    if (tabs_->GetCurrentTab() == kProcessDataTab) UpdateDetails();
}

void CQuietreaperView::ShowPassSurvivors() {
    engine_.TakeSnapshot(true);
    FillProcessList(-1);
    ShowCount();
}

void CQuietreaperView::ChangeScanList(bool add) {
    // Names are read first: each report may let the window handle events.
    std::vector<std::string> names;
    for (long row : selection_->SelectedRows()) names.push_back(selection_->CellText(row, kNameColumn));
    scanning_->ChangeScanList(add, names);
}

void CQuietreaperView::OnCommand(wxCommandEvent& event) {
    const int id = event.GetId();
    const int tab = TabForShowCommand(id);
    if (tab >= 0) {
        details_->ShowTab(tab);
        return;
    }
    if (const auto speed = UpdateSpeedOfCommand(id)) {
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
        case cmd::ID_PROCESS_TREE:
            SetProcessTree(!IsProcessTree());
            break;
        case cmd::ID_REFRESH:
            Refresh(-1);
            break;
        case cmd::ID_DOS_DEVICES:
            host_.ShowDosDevices(engine_.driveMap());
            break;
        case cmd::ID_RUN_AS_ADMIN:
            elevation_->RunAsAdmin();
            break;
        case cmd::ID_VIEW_EVENT_LOG:
            host_.ShowEventLog();
            break;
        case cmd::ID_SCAN_LIST_EDIT:
            if (!scanning_->Session().Active()) {
                // The editor lists the engine's table: no timed refresh changes it meanwhile.
                dialogOpen_ = true;
                host_.EditScanKillDataSet(scan_, engine_);
                dialogOpen_ = false;
            }
            break;
        case cmd::ID_SCAN_KILL_LIST_LOAD:
            if (!scanning_->Session().Active()) {
                dialogOpen_ = true;
                scanning_->LoadPickedDataSet();
                dialogOpen_ = false;
            }
            break;
        case cmd::ID_UPDATE_SPEED:
            TogglePause();
            break;
        case cmd::ID_SCAN_LIST_ADD:
            if (!scanning_->Session().Active()) ChangeScanList(true);
            break;
        case cmd::ID_SCAN_LIST_REMOVE:
            if (!scanning_->Session().Active()) ChangeScanList(false);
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
    if (const auto speed = UpdateSpeedOfCommand(event.GetId())) {
        event.Enable(true);
        event.Check(*speed == speed_->Interval());
        return;
    }
    if (event.GetId() == cmd::ID_UPDATE_SPEED) {
        event.Enable(true);
        return;
    }
    if (event.GetId() == cmd::ID_PROCESS_TREE) {
        event.Enable(true);
        event.Check(IsProcessTree());
        return;
    }
    ViewCommandState state;
    state.selectedCount = list_->GetSelectedItemCount();
    state.runningAsAdmin = elevation_->RunningAsAdmin();
    state.killRunning = kill_->Running() || scanning_->PassKillRunning();
    state.scanActive = scanning_->Session().Active();
    state.scanListCount = scanning_->Session().dataSet().scanKillList.count();
    state.scanClockReady = scanning_->ClockReady();
    if (const auto enabled = ViewCommandEnabled(event.GetId(), state)) event.Enable(*enabled);
    else event.Skip();
}

}  // namespace qr
