#pragma once
// The main window's only view: the process list with its icons, the system
// facts above it, and the details pages beside it. Ribbon commands reach it
// through the main frame, which forwards command and update-UI events to
// GetEventHandler().
//
// The frame creates it with new CQuietreaperView(parent, host, engine, desktop, readers, scan,
// state) and then calls OnInitialUpdate(). Tests may create it inside any
// window with a ViewHost of their own.
//
// It owns the parts that do the work and routes the window's events to
// them: the list's rows, selection and order (process_list_fill.h,
// list_selection.h, list_sort.h), the details pages' hand-off
// (details_hand_off.h), the list's keys (type_ahead_keys.h), the kill of
// the selection (selection_kill.h), scan-and-kill (scan_driver.h), the
// suspending and resuming (selection_suspend.h), scan-and-kill
// (scan_driver.h), the elevation facts and Run As Admin (elevation.h), the
// live list's speed and columns (update_speed.h, column_choice.h), and the
// filter and the process tree (list_finding.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/panel.h>

#include "platform/desktop.h"
#include "platform/details_readers.h"
#include "view/column_choice.h"
#include "view/delayed_refresh.h"
#include "view/details_hand_off.h"
#include "view/elevation.h"
#include "view/list_finding.h"
#include "view/list_selection.h"
#include "view/list_sort.h"
#include "view/live_process_list.h"
#include "view/process_list_fill.h"
#include "view/scan_driver.h"
#include "view/selection_kill.h"
#include "view/selection_suspend.h"
#include "view/type_ahead_keys.h"
#include "view/update_speed.h"

class wxCheckBox;
class wxGauge;
class wxListCtrl;
class wxListEvent;
class wxMenu;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

namespace qr {

class CExtTabCtrl;
class CWndResizer;
struct KillOutcome;
class ProcessFilterField;
class ProcessListCtrl;
class ProcessEngine;
class ScanKillEngine;
class ViewHost;
class WindowPick;
struct AppState;

class CQuietreaperView : public wxPanel {
public:
    // Reports to host and shows the engine's table; scan is the active data
    // set it scans with; state gives the run's values (the kill
    // confirmation flag, the system description). desktop gives the icons
    // and the elevation, readers whether a process hosts services.
    CQuietreaperView(wxWindow* parent, ViewHost& host, ProcessEngine& engine, platform::Desktop& desktop,
                     platform::DetailsReaders& readers, ScanKillEngine& scan, const AppState& state);
    ~CQuietreaperView() override;

    // Set-up after the window exists: pages, layout, columns, the first
    // refresh 50 ms later.
    void OnInitialUpdate();

    using wxPanel::Refresh;
    // New full snapshot, list refill, counters and the timing line; row is
    // the row to select afterwards (-1: the processes selected before, by
    // id and start time, while they live; else the first row).
    void Refresh(int row);
    // Rebuilds rows and icons from the engine's table without a snapshot.
    void FillProcessList(int row);
    void SortList(int column) { sort_->Sort(column); }
    // What a click on a column header does.
    void OnColumnHeaderClick(int column) { sort_->HeaderClick(column); }
    void UpdateDetails() { details_->Update(); }
    // UpdateDetails once the current batch of list notifications is handled.
    void RequestDetailsUpdate() { details_->Request(); }
    void ShowDetailsFor(int row) { details_->ShowFor(row); }

    // The kill command over every selected row. Returns at once: the grace
    // period passes beside the user-interface thread, the outcome lines
    // arrive as they are known, the questions come on this thread, and the
    // list is refreshed at the end.
    void KillSelectedProcesses(bool withTree = false);
    // Kill Process Tree: the selected processes and every process they
    // started, found now, in one kill after one question for all.
    void KillSelectedProcessTrees() { KillSelectedProcesses(true); }
    // Suspend Process and Resume Process over the selected rows.
    void SuspendSelectedProcesses(SuspendAction action);
    // Select Window: the next click on a window selects its process.
    void StartWindowPick();
    bool IsWindowPickActive() const;
    // The context menu for the current selection (null when none is
    // selected); the caller owns it.
    std::unique_ptr<wxMenu> BuildContextMenu();
    // Type-ahead as a key press in the list does it (key is 'A'..'Z').
    void TypeAhead(int key) { keys_->Letter(key); }

    // Scan-and-kill, as ID_SCAN_LIST_START and ID_SCAN_LIST_STOP (and the
    // tray's items) run them.
    void StartScan() { scanning_->StartScan(); }
    void StopScan() { scanning_->StopScan(); }
    // One tick of the scan clock, as the one-second timer gives it.
    void OnScanTick() { scanning_->OnScanTick(); }
    // Whether scanning runs, its ticks and totals.
    const ScanSession& GetScanSession() const { return scanning_->Session(); }

    // The view's parts, for the frame and for tests that watch them work.
    wxListCtrl* GetProcessList() const;
    const ProcessListFill& Rows() const { return *fill_; }
    const ListSort& Sorting() const { return *sort_; }
    const SelectionKill& Kill() const { return *kill_; }
    const ScanDriver& Scanning() const { return *scanning_; }
    const DelayedRefresh& SoonRefresh() const { return soonRefresh_; }
    const UpdateSpeed& Speed() const { return *speed_; }
    // The view's height that shows this many rows of the process list.
    int HeightForRows(int rows);

    // The live list: the interval of its timed refreshes in milliseconds
    // (0: paused), kept in the settings; Space pauses and resumes.
    void SetRefreshInterval(std::uint32_t milliseconds) { speed_->Set(milliseconds); }
    void TogglePause() { speed_->TogglePause(); }
    // One timed refresh, as the interval's timer gives it; skipped while a
    // kill, a pass or a dialog works on the table.
    void OnLiveTick();
    // Shows or hides a column (the name always shows) and keeps the choice.
    void ToggleColumn(int column) { columns_->Toggle(column); }
    // The header's menu of columns, each checked while it shows.
    std::unique_ptr<wxMenu> BuildColumnMenu() const;

    // The filter field over the list: Ctrl+F focuses it, Escape empties
    // it; the count shows "N of M" while it holds a text.
    ProcessFilterField* GetFilterField() const { return filter_; }
    void FocusFilter();
    void ClearFilter();
    // Process Tree: each process under its parent, kept in the settings.
    void SetProcessTree(bool on) { finding_->SetTree(on); }
    bool IsProcessTree() const { return finding_->Tree(); }

private:
    void CreateControls();
    void CreateParts();
    void BindEvents();
    void BindListEvents();
    void Output(const std::string& text, bool indent);
    void Post(std::function<void()> work) { CallAfter(std::move(work)); }

    void SelectRow(int row);
    void ReportKillOutcome(const KillOutcome& outcome);
    void KillEnded(int rowAfter, const std::vector<SelectedRow>& asked);
    // Selects the row of a picked window's process (0: nothing was picked).
    void SelectPickedProcess(std::uint32_t processId);
    // After a pass killed: the list shows what survived.
    void ShowPassSurvivors();
    // AddToScanList or RemoveFromScanList for each selected row's name.
    void ChangeScanList(bool add);
    void ShowCount();

    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnListKeyDown(wxListEvent& event);
    void OnListRightClick(wxListEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnListClick(wxMouseEvent& event);

    ViewHost& host_;
    ProcessEngine& engine_;
    platform::Desktop& desktop_;
    platform::DetailsReaders& readers_;
    ScanKillEngine& scan_;
    const AppState& state_;

    wxStaticBox* groupBox_ = nullptr;
    wxStaticText* osLabel_ = nullptr;
    wxTextCtrl* osEdit_ = nullptr;
    wxCheckBox* isAdminCheck_ = nullptr;
    wxCheckBox* runAsAdminCheck_ = nullptr;
    wxStaticText* countLabel_ = nullptr;
    wxTextCtrl* countEdit_ = nullptr;
    wxStaticText* nextScanLabel_ = nullptr;
    wxGauge* nextScanProgress_ = nullptr;
    ProcessListCtrl* list_ = nullptr;
    ProcessFilterField* filter_ = nullptr;
    CExtTabCtrl* tabs_ = nullptr;
    std::unique_ptr<CWndResizer> resizer_;

    // The parts, made once the controls exist.
    std::unique_ptr<ListSelection> selection_;
    std::unique_ptr<ListSort> sort_;
    std::unique_ptr<ProcessListFill> fill_;
    std::unique_ptr<DetailsHandOff> details_;
    std::unique_ptr<TypeAheadKeys> keys_;
    std::unique_ptr<SelectionKill> kill_;
    std::unique_ptr<ScanDriver> scanning_;
    std::unique_ptr<SelectionSuspend> suspend_;
    std::unique_ptr<Elevation> elevation_;
    std::unique_ptr<UpdateSpeed> speed_;
    std::unique_ptr<ColumnChoice> columns_;
    std::unique_ptr<ListFinding> finding_;
    std::unique_ptr<WindowPick> pick_;

    DelayedRefresh soonRefresh_;
    bool dialogOpen_ = false;
    bool initialised_ = false;
};

}  // namespace qr
