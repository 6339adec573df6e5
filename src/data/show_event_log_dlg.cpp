#include "data/show_event_log_dlg.h"

#include <algorithm>
#include <iterator>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "data/database.h"
#include "report/reporting.h"
#include "ui/label_fit.h"
#include "ui/wx_text.h"

namespace qr {
namespace {

// Client area as designed, in pixels.
const wxSize kDesignClientSize(720, 500);

EventDate ToEventDate(const wxDateTime& date) {
    return {date.GetYear(), static_cast<int>(date.GetMonth()) + 1, date.GetDay()};
}

// The pickers take real calendar days from 1970 on. A row of a database
// written by other hands may carry a date like 2021-02-31, which would make
// an invalid picker value.
bool IsPickerDate(const EventDate& date) {
    if (date.year < 1970 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1) return false;
    return date.day <= wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(date.month - 1), date.year);
}

wxDateTime ToPickerDate(const EventDate& date) {
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(date.day),
                      static_cast<wxDateTime::Month>(date.month - 1), date.year);  // 00:00:00
}

// The maintenance menu in its order; the item ids are stand-ins below the
// toolkit's menu id limit.
constexpr int kFirstMaintenanceItemId = wxID_HIGHEST + 1;
const struct {
    int command;
    const char* text;
} kMaintenanceItems[] = {
    {ID_DELETE_OLDEST_1000_EVENTS, "Delete Oldest 1000 Event Records"},
    {ID_DELETE_OLDEST_5000_EVENTS, "Delete Oldest 5000 Event Records"},
    {ID_DELETE_ALL_EVENTS, "Delete All Event Records"},
    {ID_COMPRESS_DATABASE, "Compress Database"},
};

// Rows of a query appended at the end of the report list.
class ListCtrlEventSink : public EventListSink {
public:
    explicit ListCtrlEventSink(wxListCtrl& list) : list_(list) {}
    void Clear() override { list_.DeleteAllItems(); }
    void AddRow(const std::string& dateTime, const std::string& event) override {
        const long item = list_.InsertItem(list_.GetItemCount(), ToWx(dateTime));
        list_.SetItem(item, 1, ToWx(event));
    }

private:
    wxListCtrl& list_;
};

}  // namespace

void ShowEventLogDialog(wxWindow* parent, const EventLogDialogParts& parts) {
    CShowEventLogDlg dialog(parent, parts);
    dialog.ShowModal();
}

CShowEventLogDlg::CShowEventLogDlg(wxWindow* parent, const EventLogDialogParts& parts)
    : wxDialog(parent, wxID_ANY, "Velmor Quietreaper Event Log", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      parts_(parts),
      fillTimer_(this) {
    SetClientSize(kDesignClientSize);
    CreateControls();
    // Before the anchors take the controls' places.
    GrowLabelsToText(*this);
    SetEscapeId(kExitId);  // Escape works as "Exit"
    AnchorControls();

    limitList_->SetSelection(0);
    pathField_->SetValue(ToWx(parts_.database.path()));
    {
        wxBusyCursor wait;
        const RecordCount count = CountEventRecords(parts_.database);
        ShowTotal(count.total);
        Tell(count.notices);
    }

    Bind(wxEVT_TIMER, &CShowEventLogDlg::OnFillTimer, this, fillTimer_.GetId());
    Bind(wxEVT_BUTTON, &CShowEventLogDlg::OnUpdate, this, kUpdateId);
    Bind(wxEVT_BUTTON, &CShowEventLogDlg::OnExit, this, kExitId);
    Bind(wxEVT_BUTTON, &CShowEventLogDlg::OnMaintenanceButton, this, kMaintenanceId);
    Bind(wxEVT_COMBOBOX, &CShowEventLogDlg::OnLimitChosen, this, kLimitId);
    Bind(wxEVT_DATE_CHANGED, &CShowEventLogDlg::OnDateChanged, this, kStartDateId);
    Bind(wxEVT_DATE_CHANGED, &CShowEventLogDlg::OnDateChanged, this, kEndDateId);
    Bind(wxEVT_UPDATE_UI, &CShowEventLogDlg::OnUpdateUIUpdate, this, kUpdateId);

    // The list is filled once the dialog is on the screen; both pickers
    // start at today, so the first query shows today's events.
    if (!fillTimer_.StartOnce(100)) {
        firstQueryDone_ = true;
        RunQuery();
    }
}

void CShowEventLogDlg::CreateControls() {
    new wxStaticBox(this, kDatabaseGroupId, " Event Log Database ", wxPoint(8, 4), wxSize(704, 80));
    new wxStaticText(this, wxID_ANY, "Quietreaper Event Database: ", wxPoint(20, 30));
    pathField_ = new wxTextCtrl(this, kDatabasePathId, "", wxPoint(210, 24), wxSize(490, -1), wxTE_READONLY);
    new wxStaticText(this, wxID_ANY, "Record Number in Database: ", wxPoint(20, 58));
    totalField_ = new wxTextCtrl(this, kTotalId, "", wxPoint(210, 52), wxSize(110, -1), wxTE_READONLY);

    new wxStaticBox(this, kViewGroupId, " Event Log View ", wxPoint(8, 92), wxSize(704, 356));
    new wxStaticText(this, wxID_ANY, "Start Date: ", wxPoint(20, 122));
    const long pickerStyle = wxDP_DROPDOWN | wxDP_SHOWCENTURY;
    startPicker_ = new wxDatePickerCtrl(this, kStartDateId, wxDateTime::Today(), wxPoint(95, 114), wxSize(135, -1),
                                        pickerStyle);
    new wxStaticText(this, wxID_ANY, "End Date: ", wxPoint(242, 122));
    endPicker_ = new wxDatePickerCtrl(this, kEndDateId, wxDateTime::Today(), wxPoint(312, 114), wxSize(135, -1),
                                      pickerStyle);
    // Dates before 1970 have no meaning for the log (it was written later).
    const wxDateTime earliest(1, wxDateTime::Jan, 1970);
    startPicker_->SetRange(earliest, wxDefaultDateTime);
    endPicker_->SetRange(earliest, wxDefaultDateTime);

    new wxStaticText(this, wxID_ANY, "Limit: ", wxPoint(460, 122));
    const wxString limits[] = {"100", "200", "500", "All"};
    limitList_ = new wxComboBox(this, kLimitId, "", wxPoint(505, 114), wxSize(90, -1), 4, limits, wxCB_DROPDOWN);
    updateButton_ = new wxButton(this, kUpdateId, "Update", wxPoint(604, 112), wxSize(96, 34));
    updateButton_->SetBitmap(wxArtProvider::GetBitmapBundle(wxART_REDO, wxART_BUTTON));

    statusLine_ = new wxStaticText(this, kStatusId, "", wxPoint(20, 156), wxSize(680, 20), wxST_NO_AUTORESIZE);
    // Its texts come later: it is made as tall as one of them needs in the font in use.
    statusLine_->SetLabel(kNoEventLogDataText);
    const int lineHeight = statusLine_->GetBestSize().y;
    statusLine_->SetLabel("");
    statusLine_->SetSize(wxSize(680, std::max(20, lineHeight)));
    eventList_ = new wxListCtrl(this, kEventListId, wxPoint(20, 180), wxSize(680, 256), wxLC_REPORT | wxBORDER_SUNKEN);
    eventList_->AppendColumn("Date & Time");
    eventList_->AppendColumn("Event");

    exitButton_ = new wxButton(this, kExitId, "Exit", wxPoint(8, 458), wxSize(100, 34));
    exitButton_->SetBitmap(wxArtProvider::GetBitmapBundle(wxART_QUIT, wxART_BUTTON));
    maintenanceButton_ = new wxButton(this, kMaintenanceId, "Database Maintenance", wxPoint(522, 458), wxSize(190, 34));
    maintenanceButton_->SetBitmap(wxArtProvider::GetBitmapBundle(wxART_GO_DOWN, wxART_BUTTON));
    maintenanceButton_->SetBitmapPosition(wxRIGHT);
}

void CShowEventLogDlg::AnchorControls() {
    resizer_.AttachWindow(this, kDesignClientSize);
    resizer_.AnchorControl(kDatabaseGroupId, ANCHOR_LEFT | ANCHOR_RIGHT);
    resizer_.AnchorControl(kDatabasePathId, ANCHOR_LEFT | ANCHOR_RIGHT);
    resizer_.AnchorControl(kViewGroupId, ANCHOR_ALL);
    resizer_.AnchorControl(kEventListId, ANCHOR_ALL);
    resizer_.AnchorControl(kExitId, ANCHOR_BOTTOM);
    resizer_.AnchorControl(kUpdateId, ANCHOR_RIGHT);
    resizer_.AnchorControl(kMaintenanceId, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    resizer_.RefreshLayout();
}

void CShowEventLogDlg::Tell(const UserNotices& notices) { notices.Deliver(parts_.output, parts_.prompts); }

void CShowEventLogDlg::ShowTotal(int total) {
    total_ = total;
    totalField_->SetValue(wxString::Format("%d", total));
}

void CShowEventLogDlg::SizeColumns() {
    // Each column as wide as the wider of its header and its content.
    for (int column = 0; column < eventList_->GetColumnCount(); ++column) {
        eventList_->SetColumnWidth(column, wxLIST_AUTOSIZE);
        const int content = eventList_->GetColumnWidth(column);
        eventList_->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
        const int header = eventList_->GetColumnWidth(column);
        eventList_->SetColumnWidth(column, std::max(content, header));
    }
}

void CShowEventLogDlg::RunQuery(bool focusList) {
    EventLogQueryResult result;
    {
        wxBusyCursor wait;
        eventList_->Freeze();
        ListCtrlEventSink sink(*eventList_);
        result = RunEventLogQuery(parts_.database, ToEventDate(startPicker_->GetValue()),
                                  ToEventDate(endPicker_->GetValue()), limitList_->GetSelection(), total_, sink);
        eventList_->Thaw();
    }
    Tell(result.notices);
    SizeColumns();
    if (focusList) eventList_->SetFocus();
    if (result.newStart && IsPickerDate(*result.newStart)) startPicker_->SetValue(ToPickerDate(*result.newStart));
    if (result.newEnd && IsPickerDate(*result.newEnd)) endPicker_->SetValue(ToPickerDate(*result.newEnd));
    statusLine_->SetLabel(ToWx(result.statusText));
}

void CShowEventLogDlg::RunMaintenanceCommand(int commandId) {
    MaintenanceResult result;
    {
        wxBusyCursor wait;
        result = RunMaintenance(parts_.database, parts_.events, commandId);
    }
    Tell(result.notices);
    // The list keeps the rows of the last query until the next one; a
    // database that could not be opened leaves the total as it was.
    if (result.total) ShowTotal(*result.total);
}

DateRangeCheck CShowEventLogDlg::CurrentDateCheck() const {
    return CheckDateRange(ToEventDate(startPicker_->GetValue()), ToEventDate(endPicker_->GetValue()));
}

void CShowEventLogDlg::OnFillTimer(wxTimerEvent&) {
    firstQueryDone_ = true;
    RunQuery();
}

void CShowEventLogDlg::OnUpdate(wxCommandEvent&) { RunQuery(); }

void CShowEventLogDlg::OnExit(wxCommandEvent&) {
    if (IsModal()) EndModal(wxID_OK);
    else Close();
}

// A choice made with the arrow keys: the next key is for the limit list too.
void CShowEventLogDlg::OnLimitChosen(wxCommandEvent&) { RunQuery(false); }

void CShowEventLogDlg::OnDateChanged(wxDateEvent&) {
    const DateRangeCheck check = CurrentDateCheck();
    datesConsistent_ = check.consistent;
    statusLine_->SetLabel(ToWx(check.statusText));
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

// Only the user's date changes decide; the dates a query puts into the
// pickers leave "Update" as it was.
void CShowEventLogDlg::OnUpdateUIUpdate(wxUpdateUIEvent& event) { event.Enable(datesConsistent_); }

std::unique_ptr<wxMenu> CShowEventLogDlg::BuildMaintenanceMenu() {
    auto menu = std::make_unique<wxMenu>();
    int id = kFirstMaintenanceItemId;
    for (const auto& item : kMaintenanceItems) menu->Append(id++, item.text);
    return menu;
}

int CShowEventLogDlg::MaintenanceCommandFor(int menuItemId) {
    const int index = menuItemId - kFirstMaintenanceItemId;
    if (index < 0 || index >= static_cast<int>(std::size(kMaintenanceItems))) return 0;
    return kMaintenanceItems[index].command;
}

void CShowEventLogDlg::OnMaintenanceButton(wxCommandEvent&) {
    const std::unique_ptr<wxMenu> menu = BuildMaintenanceMenu();
    const wxPoint below(maintenanceButton_->GetPosition().x,
                        maintenanceButton_->GetPosition().y + maintenanceButton_->GetSize().y);
    const int chosen = GetPopupMenuSelectionFromUser(*menu, below);
    RunMaintenanceCommand(MaintenanceCommandFor(chosen));
}

}  // namespace qr
