#pragma once
// The main window's only view: the process list with its icons, the system
// facts above it, and the details pages beside it. Ribbon commands reach it
// through the main frame, which forwards command and update-UI events to
// GetEventHandler().
//
// The frame creates it with new CQuietreaperView(parent, host, engine, state)
// and then calls OnInitialUpdate(). Tests may create it inside any window
// with a ViewHost of their own.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "ui/process_sort.h"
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
class CExtTabCtrl;
class CWndResizer;
struct KillOutcome;
class ProcessListCtrl;
class ProcessEngine;
class ViewHost;
struct AppState;

class CQuietreaperView : public wxPanel {
public:
    // Reports to host and shows the engine's table; state gives the run's
    // values (the kill confirmation flag, the system description).
    CQuietreaperView(wxWindow* parent, ViewHost& host, ProcessEngine& engine, const AppState& state);
    ~CQuietreaperView() override;

    // Set-up after the window exists: pages, layout, columns, the first
    // refresh 50 ms later.
    void OnInitialUpdate();

    using wxPanel::Refresh;
    // New full snapshot, list refill, counters and the timing line; row is
    // the row to select afterwards (-1 for the first).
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
    void KillSelectedProcesses();
    // A kill started by KillSelectedProcesses has not ended yet.
    bool IsKillRunning() const { return kill_ != nullptr; }
    // The context menu for the current selection (null when none is
    // selected); the caller owns it.
    std::unique_ptr<wxMenu> BuildContextMenu();
    // Type-ahead as a key press in the list does it (key is 'A'..'Z').
    void TypeAhead(int key);

    // For tests and the frame.
    wxListCtrl* GetProcessList() const;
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

private:
    void CreateControls();
    void LayOutControls();
    void BindEvents();
    void CreateImageList();
    void SetMainTitle();
    void Output(const std::string& text, bool indent);

    // One row's icon: an index in the row image list, looked up once per fill.
    int IconIndexFor(const std::string& path, std::map<std::string, int>& byIconFile,
                     std::map<std::string, int>& byPath);
    void SelectRow(int row);
    std::vector<long> SelectedRows() const;
    // A cell as the snapshot gave it, byte for byte (the list shows a
    // converted copy); row must be a row of the list.
    const std::string& CellText(long row, int column) const;
    std::uint32_t RowProcessId(long row) const;
    void ReportKillOutcome(const KillOutcome& outcome);
    void EndKill();

    void OnUiTimer(wxTimerEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnListKeyDown(wxListEvent& event);
    void OnListRightClick(wxListEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnTabChanged(wxCommandEvent& event);
    void OnListClick(wxMouseEvent& event);
    void RunAsAdmin();
    void ShowTab(int tab);

    ViewHost& host_;
    ProcessEngine& engine_;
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

    std::unique_ptr<wxImageList> images_;
    wxBitmap defaultProcessIcon_;

    wxTimer uiTimer_;
    int uiTimerId_ = 0;
    bool initialised_ = false;
    bool detailsPending_ = false;
    bool pagesShown_ = false;
    int sortColumn_ = 0;
    bool ascending_ = true;
    TypeAheadState typeAhead_;
    int selectedCount_ = 0;
    bool shownIsAdmin_ = false;
    bool shownRunAsAdmin_ = false;
    int lastFillIconCount_ = 0;
};

}  // namespace qr
