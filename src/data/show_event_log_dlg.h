#pragma once
// "Velmor Quietreaper Event Log": the resizable dialog that lists the event
// log for a range of dates, newest first and limited to a chosen number of
// rows, and offers the database maintenance actions. Its logic lives in
// data/event_log_query.h; this window only shows what that returns.
//
// The view opens it for ID_VIEW_EVENT_LOG with ShowEventLogDialog(this, parts).

#include <memory>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "data/event_log_query.h"
#include "data/user_prompts.h"
#include "widgets/wnd_resizer.h"

class wxButton;
class wxComboBox;
class wxDatePickerCtrl;
class wxDateEvent;
class wxListCtrl;
class wxMenu;
class wxStaticText;
class wxTextCtrl;

namespace qr {

class OutputTarget;

// What the dialog works on and reports to.
struct EventLogDialogParts {
    Database& database;
    EventLogQueue& events;   // the maintenance actions' event rows
    OutputTarget& output;    // the open failure lines
    UserPrompts& prompts;    // message boxes
};

// Shows the dialog modally over parent.
void ShowEventLogDialog(wxWindow* parent, const EventLogDialogParts& parts);

class CShowEventLogDlg : public wxDialog {
public:
    // Control ids of the dialog.
    static constexpr int kDatabaseGroupId = 1082;
    static constexpr int kDatabasePathId = 1080;
    static constexpr int kTotalId = 1083;
    static constexpr int kViewGroupId = 1088;
    static constexpr int kStartDateId = 1084;
    static constexpr int kEndDateId = 1085;
    static constexpr int kLimitId = 1086;
    static constexpr int kUpdateId = 1061;
    static constexpr int kStatusId = 1087;
    static constexpr int kEventListId = 1081;
    static constexpr int kExitId = 1;
    static constexpr int kMaintenanceId = 1096;

    CShowEventLogDlg(wxWindow* parent, const EventLogDialogParts& parts);

    // The query with the pickers' dates and the chosen limit ("Update").
    // The rows of the chosen dates and limit. The list takes the focus, so
    // that the keys go through the rows, unless the query came from the
    // limit list, which keeps it for the next choice (focusList false).
    void RunQuery(bool focusList = true);
    // What choosing a maintenance entry does (0: nothing chosen, recount only).
    void RunMaintenanceCommand(int commandId);
    // The menu of the "Database Maintenance" button. The toolkit's menus take
    // ids below 32767 only, so its items carry stand-in ids;
    // MaintenanceCommandFor gives the command of a chosen item (0 for none).
    static std::unique_ptr<wxMenu> BuildMaintenanceMenu();
    static int MaintenanceCommandFor(int menuItemId);

    // For tests: whether the 100 ms fill timer has run its query, and the controls.
    bool FirstQueryDone() const { return firstQueryDone_; }
    wxDatePickerCtrl* startPicker() const { return startPicker_; }
    wxDatePickerCtrl* endPicker() const { return endPicker_; }
    wxComboBox* limitList() const { return limitList_; }
    wxButton* updateButton() const { return updateButton_; }
    wxButton* maintenanceButton() const { return maintenanceButton_; }
    wxStaticText* statusLine() const { return statusLine_; }
    wxListCtrl* eventList() const { return eventList_; }
    wxTextCtrl* totalField() const { return totalField_; }
    wxTextCtrl* pathField() const { return pathField_; }

private:
    void CreateControls();
    void Tell(const UserNotices& notices);
    void AnchorControls();
    void ShowTotal(int total);
    void SizeColumns();
    DateRangeCheck CurrentDateCheck() const;

    void OnFillTimer(wxTimerEvent& event);
    void OnUpdate(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnLimitChosen(wxCommandEvent& event);
    void OnDateChanged(wxDateEvent& event);
    void OnUpdateUIUpdate(wxUpdateUIEvent& event);
    void OnMaintenanceButton(wxCommandEvent& event);

    EventLogDialogParts parts_;
    CWndResizer resizer_;
    wxTimer fillTimer_;
    bool firstQueryDone_ = false;
    bool datesConsistent_ = true;  // as the user's last date change left them
    int total_ = 0;

    wxTextCtrl* pathField_ = nullptr;
    wxTextCtrl* totalField_ = nullptr;
    wxDatePickerCtrl* startPicker_ = nullptr;
    wxDatePickerCtrl* endPicker_ = nullptr;
    wxComboBox* limitList_ = nullptr;
    wxButton* updateButton_ = nullptr;
    wxStaticText* statusLine_ = nullptr;
    wxListCtrl* eventList_ = nullptr;
    wxButton* exitButton_ = nullptr;
    wxButton* maintenanceButton_ = nullptr;
};

}  // namespace qr
