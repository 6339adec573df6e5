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
// It also runs scan-and-kill: a one-second timer drives the scan clock, and
// each pass kills its matches beside the user-interface thread; while
// scanning runs, processes of listed names are also killed at their exec,
// from the events a reader thread hands over.

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "engine/scan_session.h"
#include "platform/desktop.h"
#include "platform/details_readers.h"
#include "view/live_process_list.h"
#include "ui/process_sort.h"
#include "view/background_relaunch.h"
#include "engine/suspend_texts.h"
#include "view/kill_selection.h"
#include "view/type_ahead.h"

class wxCheckBox;
class wxGauge;
class wxImageList;
class wxListCtrl;
class wxListEvent;
class wxMenu;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

namespace qr {

class BackgroundKill;
class KillConfirmation;
class CExtTabCtrl;
class CWndResizer;
struct KillOutcome;
class ProcessListCtrl;
class ProcessEngine;
class ScanKillEngine;
class ScanPass;
class ViewHost;
class WindowPick;
struct AppState;

class CQuietreaperView : public wxPanel, private ScanEffects {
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
    void SortList(int column);
    // What a click on a column header does.
    void OnColumnHeaderClick(int column);
    void UpdateDetails();
    // UpdateDetails once the current batch of list notifications is handled.
    void RequestDetailsUpdate();
    void ShowDetailsFor(int row);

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
    // A kill started by KillSelectedProcesses has not ended yet.
    bool IsKillRunning() const { return kill_ != nullptr; }
    // The context menu for the current selection (null when none is
    // selected); the caller owns it.
    std::unique_ptr<wxMenu> BuildContextMenu();
    // Type-ahead as a key press in the list does it (key is 'A'..'Z').
    void TypeAhead(int key);

    // Scan-and-kill, as ID_SCAN_LIST_START and ID_SCAN_LIST_STOP (and the
    // tray's items) run them.
    void StartScan();
    void StopScan();
    // One tick of the scan clock, as the one-second timer gives it.
    void OnScanTick();
    // A pass has started and not ended (it may wait for a manual kill).
    bool IsScanPassRunning() const { return pass_ != nullptr || passWaiting_; }
    bool IsScanClockReady() const { return scanClockReady_; }
    // Listed processes are being killed at their exec.
    bool IsInstantScanRunning() const { return session_->InstantRunning(); }
    // Whether scanning runs, its ticks and totals.
    const ScanSession& GetScanSession() const { return *session_; }
    wxStaticText* GetNextScanLabel() const { return nextScanLabel_; }
    wxGauge* GetNextScanProgress() const { return nextScanProgress_; }

    // For tests and the frame.
    wxListCtrl* GetProcessList() const;
    // The view's height that shows this many rows of the process list.
    int HeightForRows(int rows);
    CExtTabCtrl* GetTabs() const { return tabs_; }
    wxTextCtrl* GetOsEdit() const { return osEdit_; }
    wxTextCtrl* GetCountEdit() const { return countEdit_; }
    wxCheckBox* GetIsAdminCheck() const { return isAdminCheck_; }
    wxCheckBox* GetRunAsAdminCheck() const { return runAsAdminCheck_; }
    int GetSortColumn() const { return sortColumn_; }
    bool IsAscending() const { return ascending_; }
    int GetSelectedCount() const { return selectedCount_; }
    bool IsFirstRefreshPending() const { return uiTimerId_ != 0; }
    // Distinct icon images loaded by the last fill (the default one included).
    int GetLastFillIconCount() const { return lastFillIconCount_; }

    // The live list: the interval of its timed refreshes in milliseconds
    // (0: paused), kept in the settings; Space pauses and resumes.
    void SetRefreshInterval(std::uint32_t milliseconds);
    std::uint32_t GetRefreshInterval() const { return refreshMs_; }
    void TogglePause();
    // One timed refresh, as the interval's timer gives it; skipped while a
    // kill, a pass or a dialog works on the table.
    void OnLiveTick();
    // Shows or hides a column (the name always shows) and keeps the choice.
    void ToggleColumn(int column);
    // The header's menu of columns, each checked while it shows.
    std::unique_ptr<wxMenu> BuildColumnMenu() const;

private:
    void CreateControls();
    void LayOutControls();
    void BindEvents();
    void CreateImageList();
    void SetMainTitle();
    void Output(const std::string& text, bool indent);

    // One row's icon: an index in the row image list, looked up once per fill.
    // The maps live from one full fill to the next.
    int IconIndexFor(const std::string& path);
    void SelectRow(int row);
    // The selected rows' processes, the focused one last.
    std::vector<SelectedRow> SelectedProcesses() const;
    long RowOfProcess(const SelectedRow& process) const;
    // Selects the rows of those processes still listed (the last one
    // focused); false when none is.
    bool SelectProcesses(const std::vector<SelectedRow>& processes);
    std::vector<long> SelectedRows() const;
    // A cell as the snapshot gave it, byte for byte (the list shows a
    // converted copy); row must be a row of the list.
    const std::string& CellText(long row, int column) const;
    std::uint32_t RowProcessId(long row) const;
    void ReportKillOutcome(const KillOutcome& outcome);
    // Selects the row of a picked window's process (0: nothing was picked).
    void SelectPickedProcess(std::uint32_t processId);
    void EndKill();

    // ScanEffects: what the scan session makes the window do.
    void Report(const ScanReport& report) override;
    void ShowNextScan(bool visible, int range) override;
    void SetNextScanPosition(int position) override;
    void StartPass() override;
    void RefreshSoon() override;
    void KillInstantly(const std::vector<KillTarget>& targets, std::function<void()> ended) override;
    void BeginPass();
    void EndPass();
    void LoadActiveDataSet();
    void LoadPickedDataSet();
    // AddToScanList or RemoveFromScanList for each selected row's name.
    void ChangeScanList(bool add);

    void OnUiTimer(wxTimerEvent& event);
    void LoadListSettings();
    void SaveListColumns();
    void RestartLiveTimer();
    void OnColumnRightClick(wxListEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnListKeyDown(wxListEvent& event);
    // Shift+Up or Shift+Down from the type-ahead's row; false when there is
    // none and the list goes its own way.
    bool ExtendFromKeyAnchor(int key);
    void OnListRightClick(wxListEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnTabChanged(wxCommandEvent& event);
    void OnListClick(wxMouseEvent& event);
    void RunAsAdmin();
    void RunAsAdminEnded(platform::Status started);
    void ShowTab(int tab);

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
    CExtTabCtrl* tabs_ = nullptr;
    std::unique_ptr<CWndResizer> resizer_;
    // The kill that runs, and the row the selection lands on after it.
    std::unique_ptr<BackgroundKill> kill_;
    int rowAfterKill_ = 0;
    // The processes the kill was asked for: when every one of them is still
    // listed after it (declined or refused), they stay selected.
    std::vector<SelectedRow> killRows_;
    // The questions of a tree's kill once the whole tree was confirmed.
    std::unique_ptr<KillConfirmation> treeQuestions_;
    // What this program suspended, where the system does not show it.
    SuspendedProcesses suspended_;
    std::unique_ptr<WindowPick> pick_;

    std::unique_ptr<wxImageList> images_;
    std::map<std::string, int> iconsByFile_;
    std::map<std::string, int> iconsByPath_;
    std::unique_ptr<LiveProcessList> live_;
    wxTimer liveTimer_;
    std::uint32_t refreshMs_ = 0;
    std::uint32_t resumeMs_ = kDefaultRefreshMs;  // what Space goes back to
    bool dialogOpen_ = false;
    wxBitmap defaultProcessIcon_;

    wxTimer uiTimer_;
    int uiTimerId_ = 0;
    bool initialised_ = false;
    bool detailsPending_ = false;
    bool pagesShown_ = false;
    int sortColumn_ = 0;
    bool ascending_ = true;
    TypeAheadState typeAhead_;
    // The row the letters chose, where Shift with an arrow extends from; -1
    // once a click or another key moved on.
    long keyAnchor_ = -1;
    int selectedCount_ = 0;
    bool shownIsAdmin_ = false;
    bool shownRunAsAdmin_ = false;
    int lastFillIconCount_ = 0;

    // Scan-and-kill: the session and the timer that ticks it, the pass that
    // runs (its kill, when it has matches), and a pass held back until a
    // manual kill (whose question may be on screen) has ended. The kills of
    // what the exec events found (the session also refuses listed execs).
    std::unique_ptr<ScanSession> session_;
    std::list<std::unique_ptr<BackgroundKill>> instantKills_;
    wxTimer scanTimer_;
    bool scanClockReady_ = false;
    std::unique_ptr<ScanPass> pass_;
    std::unique_ptr<BackgroundKill> passKill_;
    bool passWaiting_ = false;
    // The elevated start, whose question is waited for beside the window.
    BackgroundRelaunch relaunch_;
};

}  // namespace qr
