#include "scankill/setup_scan_kill_dlg.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "engine/notify_on_scan_kill.h"
#include "engine/bitness_text.h"
#include "engine/process_engine.h"
#include "format/scan_frequency_table.h"
#include "engine/scan_kill_texts.h"
#include "engine/start_denial.h"
#include "scankill/browse_file_dialog.h"
#include "scankill/load_sk_dlg.h"
#include "settings/settings_store.h"
#include "ui/dialog_art.h"
#include "ui/process_icons.h"
#include "ui/process_list_ctrl.h"
#include "ui/process_sort.h"
#include "ui/wx_text.h"

namespace qr {

namespace {

// Client area as designed, in pixels.
const wxSize kDesignClientSize(900, 628);

constexpr const char* kAutoStartSetting = "ScanKillAutoStartName";

// Room the list keeps around a cell's text and beside a header's text.
constexpr int kCellPadding = 12;
constexpr int kHeaderPadding = 20;

int TextWidth(wxWindow& window, const wxString& text) { return window.GetTextExtent(text).x; }

}  // namespace

std::function<std::optional<ScanKillDataSet>(wxWindow& parent)> PickFromLoader(DataSetCatalog& catalog) {
    return [&catalog](wxWindow& parent) { return ShowLoadSKDialog(&parent, catalog); };
}

CSetupScanKillDlg::CSetupScanKillDlg(wxWindow* parent, SetupScanKillParts parts)
    : wxDialog(parent, wxID_ANY, "Configure Scan and Kill Data Set ", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      parts_(std::move(parts)),
      editor_(parts_.activeScan),
      fillTimer_(this),
      computerImages_(parts_.desktop),
      scanImages_(parts_.desktop) {
    SetClientSize(kDesignClientSize);
    CreateControls();
    AnchorControls();
    ShowCopyInControls();
    BindEvents();
    // The user starts by picking running processes to list.
    computerList_->SetFocus();
    // The lists are filled once the dialog is on the screen.
    if (!fillTimer_.StartOnce(50)) FillAll();
}

CSetupScanKillDlg::~CSetupScanKillDlg() {
    fillTimer_.Stop();
    // The lists must not outlive their image lists, which this object owns.
    computerList_->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
    computerList_->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    scanList_->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
    scanList_->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    resizer_.DetachWindow();
    DestroyChildren();
}

void CSetupScanKillDlg::CreateControls() {
    CreateProcessControls();
    CreateDataSetControls();

    auto* ok = new wxButton(this, wxID_OK, "Set as Active Scan and Kill Data Set", wxPoint(620, 490),
                            wxSize(272, 36));
    ok->SetBitmap(OkButtonImage());
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel", wxPoint(620, 536), wxSize(272, 36));
    cancel->SetBitmap(CancelButtonImage());
    saveButton_ = new wxButton(this, kSaveId, "Save Scan and Kill Set to Database", wxPoint(620, 444),
                               wxSize(272, 36));
    saveButton_->SetBitmap(SaveButtonImage());
}

void CSetupScanKillDlg::CreateProcessControls() {
    new wxStaticBox(this, kProcessesGroupId, " Processes Selection ", wxPoint(8, 8), wxSize(884, 420));
    new wxButton(this, kUpdateId, "Update Process List", wxPoint(20, 30), wxSize(170, 32));
    new wxButton(this, kBrowseId, "Browse to Add  Process", wxPoint(198, 30), wxSize(180, 32));
    loadButton_ = new wxButton(this, kLoadId, "Load Scan and Kill Set from Database", wxPoint(386, 30),
                               wxSize(270, 32));

    new wxStaticText(this, kComputerListLabelId, "Computer Process List", wxPoint(20, 74));
    computerList_ = new ProcessListCtrl(this, kComputerListId);
    computerList_->SetSize(20, 94, 560, 322);
    computerList_->SetImageList(computerImages_.images(), wxIMAGE_LIST_NORMAL);
    computerList_->SetImageList(computerImages_.images(), wxIMAGE_LIST_SMALL);

    new wxButton(this, kMoveRightId, ">", wxPoint(590, 180), wxSize(50, 34));
    new wxButton(this, kMoveLeftId, "<", wxPoint(590, 222), wxSize(50, 34));
    new wxButton(this, kRemoveAllId, "<<", wxPoint(590, 264), wxSize(50, 34));

    new wxStaticText(this, kScanListLabelId, "Scan and Kill Process List", wxPoint(652, 74));
    scanList_ = new wxListCtrl(this, kScanListId, wxPoint(652, 94), wxSize(228, 284), wxLC_REPORT | wxBORDER_SUNKEN);
    // A name typed beside the list, for a program that is neither running
    // nor at hand as a file.
    typedName_ = new wxTextCtrl(this, kTypedNameId, "", wxPoint(652, 386), wxSize(160, 30), wxTE_PROCESS_ENTER);
    typedName_->SetHint("Process name");
    new wxButton(this, kAddTypedId, "Add", wxPoint(818, 386), wxSize(62, 30));
    scanList_->AppendColumn("Icon");
    scanList_->AppendColumn("Process Name");
    scanList_->SetImageList(scanImages_.images(), wxIMAGE_LIST_NORMAL);
    scanList_->SetImageList(scanImages_.images(), wxIMAGE_LIST_SMALL);
}

void CSetupScanKillDlg::CreateDataSetControls() {
    new wxStaticBox(this, kDataSetGroupId, "Scan and Kill Data Set ", wxPoint(8, 436), wxSize(600, 184));
    new wxStaticText(this, kNameLabelId, "Scan and Kill Name: ", wxPoint(20, 464));
    nameField_ = new wxTextCtrl(this, kNameId, "", wxPoint(220, 458), wxSize(376, -1));

    new wxStaticText(this, kFrequencyLabelId, "Scan and Kill Frequency: ", wxPoint(20, 494));
    wxArrayString frequencies;
    for (const ScanFrequency& entry : ScanFrequencyTable()) frequencies.Add(entry.text);
    frequencyList_ = new wxChoice(this, kFrequencyId, wxPoint(220, 488), wxSize(170, -1), frequencies);

    new wxStaticText(this, kStartupLabelId, "Scan and Kill Startup Type: ", wxPoint(20, 524));
    const wxString startupTypes[] = {kStartupTypeTexts[0], kStartupTypeTexts[1]};
    startupList_ = new wxChoice(this, kStartupTypeId, wxPoint(220, 518), wxSize(290, -1), 2, startupTypes);

    instantCheck_ = new wxCheckBox(this, kInstantId, "Kill at Start of Listed Processes (Instant)", wxPoint(20, 550),
                                   wxSize(320, -1));
    denyCheck_ = new wxCheckBox(this, kDenyId, "Deny Start of Listed Programs (before they run)", wxPoint(20, 570),
                                wxSize(360, -1));
    statusLine_ = new wxStaticText(this, kStatusId, "", wxPoint(385, 548), wxSize(211, 30), wxST_NO_AUTORESIZE);
    // Its texts come later, in up to three short lines: it is made as tall
    // as they need in the font in use.
    statusLine_->SetLabel("Not loaded\nThe list\nSaving");
    statusLine_->SetSize(wxSize(211, std::max(30, statusLine_->GetBestSize().y)));
    statusLine_->SetLabel("");
    // A setting of the program, not of the data set: shown as it is stored.
    notifyCheck_ = new wxCheckBox(this, kNotifyId, "Notify when a Listed Program is Stopped", wxPoint(20, 590),
                                  wxSize(360, -1));
    notifyCheck_->SetValue(ReadNotifyOnScanKill(parts_.settings));
}

void CSetupScanKillDlg::AnchorControls() {
    resizer_.AttachWindow(this, kDesignClientSize);
    for (int id : {kProcessesGroupId, kComputerListId}) resizer_.AnchorControl(id, ANCHOR_ALL);
    for (int id : {kMoveRightId, kMoveLeftId, kRemoveAllId, kScanListLabelId}) resizer_.AnchorControl(id, ANCHOR_RIGHT);
    resizer_.AnchorControl(kScanListId, ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    for (int id : {kTypedNameId, kAddTypedId}) resizer_.AnchorControl(id, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    // The name goes with the rest of its group, which keeps to the bottom.
    for (int id : {kDataSetGroupId, kNameLabelId, kNameId, kFrequencyLabelId, kFrequencyId, kStartupLabelId,
                   kStartupTypeId, kInstantId, kDenyId, kNotifyId, kStatusId, static_cast<int>(wxID_OK), static_cast<int>(wxID_CANCEL), kSaveId})
        resizer_.AnchorControl(id, ANCHOR_BOTTOM);
    resizer_.RefreshLayout();
}

void CSetupScanKillDlg::BindEvents() {
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FillAll(); }, fillTimer_.GetId());
    const std::pair<int, void (CSetupScanKillDlg::*)()> buttons[] = {
        {kMoveRightId, &CSetupScanKillDlg::MoveSelectedToScanList},
        {kMoveLeftId, &CSetupScanKillDlg::RemoveSelectedFromScanList},
        {kRemoveAllId, &CSetupScanKillDlg::RemoveAllFromScanList},
        {kBrowseId, &CSetupScanKillDlg::BrowseToAddProcess},
        {kAddTypedId, &CSetupScanKillDlg::AddTypedName},
        {kUpdateId, &CSetupScanKillDlg::UpdateProcessList},
        {kSaveId, &CSetupScanKillDlg::SaveToDatabase},
        {kLoadId, &CSetupScanKillDlg::LoadFromDatabase},
        {wxID_OK, &CSetupScanKillDlg::SetAsActive},
    };
    for (const auto& [id, action] : buttons)
        Bind(wxEVT_BUTTON, [this, action = action](wxCommandEvent&) { (this->*action)(); }, id);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(wxID_CANCEL); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Finish(wxID_CANCEL); });
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { AddTypedName(); }, kTypedNameId);

    Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { editor_.ChooseFrequency(e.GetSelection()); }, kFrequencyId);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { editor_.ChooseStartupType(e.GetSelection()); }, kStartupTypeId);
    for (int id : {kComputerListId, kScanListId})
        Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { SortByColumn(e.GetColumn()); }, id);

    Bind(wxEVT_UPDATE_UI,
         [this](wxUpdateUIEvent& e) {
             e.Enable(SaveButtonEnabled(scanList_->GetItemCount(), nameField_->GetValue().utf8_string()));
         },
         kSaveId);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(static_cast<bool>(parts_.pickDataSet)); }, kLoadId);
}

void CSetupScanKillDlg::ShowCopyInControls() {
    frequencyList_->SetSelection(editor_.FrequencyIndex());
    startupList_->SetSelection(editor_.StartupIndex());
    nameField_->ChangeValue(ToWx(editor_.NameField()));
    instantCheck_->SetValue(editor_.InstantScanKill());
    denyCheck_->SetValue(editor_.DenyAtStart());
}

void CSetupScanKillDlg::FillAll() {
    firstFillDone_ = true;
    FillComputerList();
    FillScanList();
    FillStoredNames();
}

void CSetupScanKillDlg::FillComputerList() {
    computerList_->Freeze();
    computerImages_.Reset();
    const ProcessTable& table = parts_.processes.table();
    std::vector<ProcessRow> rows;
    rows.reserve(static_cast<std::size_t>(table.count));
    for (int i = 0; i < table.count; ++i) {
        const ProcessEntry& entry = table[i];
        rows.push_back({{"", entry.name, std::to_string(entry.processId),
                         BitnessText(parts_.osIs64Bit, entry.isWow64), entry.owner, entry.path},
                        computerImages_.IndexFor(entry.path)});
    }
    computerList_->SetRows(std::move(rows));
    computerList_->SizeColumnsToContent();
    sortColumn_ = kNameColumn;
    computerList_->SortRows(sortColumn_, ascending_);
    MarkListedProcesses();
    computerList_->Thaw();
}

void CSetupScanKillDlg::MarkListedProcesses() {
    const std::vector<std::string>& listed = editor_.names();
    const std::unordered_set<std::string_view> names(listed.begin(), listed.end());
    computerList_->MarkRows(
        [&names](const ProcessRow& row) { return names.contains(row.texts[kNameColumn]); });
}

std::string CSetupScanKillDlg::PathOfRunning(const std::string& name) const {
    const ProcessTable& table = parts_.processes.table();
    for (int i = 0; i < table.count; ++i)
        if (table[i].name == name) return table[i].path;
    return {};
}

void CSetupScanKillDlg::FillScanList() {
    scanList_->Freeze();
    scanList_->DeleteAllItems();
    scanImages_.Reset();
    const std::vector<std::string>& names = editor_.names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const long item = scanList_->InsertItem(static_cast<long>(i), "", scanImages_.IndexFor(PathOfRunning(names[i])));
        scanList_->SetItem(item, 1, ToWx(names[i]));
    }
    SizeScanListColumns();
    scanList_->Thaw();
    MarkListedProcesses();
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

void CSetupScanKillDlg::SizeScanListColumns() {
    int nameWidth = TextWidth(*scanList_, "Process Name") + kHeaderPadding;
    for (const std::string& name : editor_.names())
        nameWidth = std::max(nameWidth, TextWidth(*scanList_, ToWx(name)) + kCellPadding);
    scanList_->SetColumnWidth(0, std::max(kProcessIconSize + kCellPadding, TextWidth(*scanList_, "Icon") + kHeaderPadding));
    scanList_->SetColumnWidth(1, nameWidth);
}

void CSetupScanKillDlg::FillStoredNames() {
    wxBusyCursor wait;
    storedNames_ = parts_.store.StoredNameLines();
}

std::vector<std::string> CSetupScanKillDlg::SelectedComputerNames() const {
    std::vector<std::string> names;
    for (long item = computerList_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = computerList_->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (item < computerList_->RowCount()) names.push_back(computerList_->Row(item).texts[kNameColumn]);
    return names;
}

std::vector<std::string> CSetupScanKillDlg::SelectedScanNames() const {
    std::vector<std::string> names;
    for (long item = scanList_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = scanList_->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        names.push_back(scanList_->GetItemText(item, 1).utf8_string());
    return names;
}

EditorControls CSetupScanKillDlg::CurrentControls() const {
    EditorControls controls;
    controls.nameField = nameField_->GetValue().utf8_string();
    controls.frequencyIndex = frequencyList_->GetSelection();
    controls.startupIndex = startupList_->GetSelection();
    controls.instantScanKill = instantCheck_->GetValue();
    controls.denyAtStart = denyCheck_->GetValue();
    for (long item = 0; item < scanList_->GetItemCount(); ++item)
        controls.scanListNames.push_back(scanList_->GetItemText(item, 1).utf8_string());
    return controls;
}

void CSetupScanKillDlg::Report(const std::optional<ScanReport>& report) {
    if (report && parts_.report) parts_.report(*report);
}

void CSetupScanKillDlg::ReportAdding(const std::vector<std::string>& names) {
    const std::optional<ScanReport> refused = editor_.AddNames(names);
    // A name the full list refuses is said in the dialog too, not only in
    // the output pane behind it.
    std::string notice;
    if (refused)
        for (const std::string& name : names)
            if (std::find(editor_.names().begin(), editor_.names().end(), name) == editor_.names().end()) {
                notice = ScanListFullNotice(name);
                break;
            }
    statusLine_->SetLabelText(ToWx(notice));
    Report(refused);
}

void CSetupScanKillDlg::AddName(const std::string& name) {
    if (name.empty()) return;
    ReportAdding({name});
    FillScanList();
}

void CSetupScanKillDlg::MoveSelectedToScanList() {
    ReportAdding(SelectedComputerNames());
    FillScanList();
}

void CSetupScanKillDlg::RemoveSelectedFromScanList() {
    editor_.RemoveNames(SelectedScanNames());
    FillScanList();
}

void CSetupScanKillDlg::RemoveAllFromScanList() {
    editor_.RemoveAllNames();
    FillScanList();
}

void CSetupScanKillDlg::BrowseToAddProcess() {
    const std::unique_ptr<wxFileDialog> chooser = MakeBrowseFileDialog(this);
    std::optional<std::string> path;
    if (parts_.chooseFile)
        path = parts_.chooseFile(*chooser);
    else if (chooser->ShowModal() == wxID_OK)
        path = chooser->GetPath().utf8_string();
    if (!path) return;
    platform::FileSystem& platform = parts_.processes.files();
    AddName(BrowsedProcessName(*path, platform.pathSeparator(), platform.executableSuffix()));
}

void CSetupScanKillDlg::AddTypedName() {
    const std::string typed = TrimBlanks(typedName_->GetValue().utf8_string());
    if (typed.empty()) return;  // blanks alone name nothing
    platform::FileSystem& platform = parts_.processes.files();
    AddName(BrowsedProcessName(typed, platform.pathSeparator(), platform.executableSuffix()));
    if (statusLine_->GetLabelText().empty()) typedName_->Clear();
}

void CSetupScanKillDlg::UpdateProcessList() {
    {
        wxBusyCursor wait;
        parts_.processes.TakeSnapshot(true);
    }
    FillComputerList();
}

void CSetupScanKillDlg::SortByColumn(int column) {
    if (column <= kIconColumn || column >= kProcessColumnCount) return;
    ascending_ = AscendingAfterHeaderClick(column, sortColumn_, ascending_);
    sortColumn_ = column;
    computerList_->SortRows(sortColumn_, ascending_);
}

void CSetupScanKillDlg::SaveToDatabase() {
    const SaveRequest request = editor_.PrepareSave(CurrentControls(), storedNames_);
    {
        wxBusyCursor wait;
        parts_.store.SaveDataSet(request.dataSet, request.alreadyStored);
    }
    FillStoredNames();
}

void CSetupScanKillDlg::LoadFromDatabase() {
    if (!parts_.pickDataSet) return;
    if (const std::optional<ScanKillDataSet> picked = parts_.pickDataSet(*this)) {
        // A stored set may hold more names than the list takes; saving it
        // again would keep only those listed, so the dialog says so.
        const int leftOut = editor_.TakeLoaded(*picked);
        statusLine_->SetLabelText(leftOut > 0 ? ToWx(LoadedPastLimitNotice(leftOut)) : wxString());
    }
    ShowCopyInControls();
    FillScanList();
}

void CSetupScanKillDlg::SetAsActive() {
    const ScanKillEngine& chosen = editor_.TakeForActivation(CurrentControls());
    // Active for this run either way; a line says what the next start will not find.
    const auto tell = [this](const char* name, const platform::Status& stored) {
        if (SettingLossToTell(parts_.settings.settingsKey(), stored) && parts_.report) parts_.report({SettingNotStoredText(parts_.processes.facts(), name, stored), false});
    };
    tell(kAutoStartSetting, parts_.settings.WriteString(kAutoStartSetting, chosen.dataSetName, platform::ValueKind::ExpandableText));
    tell(kInstantScanKillSetting,
         parts_.settings.WriteDword(kInstantScanKillSetting, chosen.instantScanKill ? 1 : 0, platform::ValueKind::Number));
    tell(kDenyAtStartSetting,
         parts_.settings.WriteDword(kDenyAtStartSetting, chosen.denyAtStart ? 1 : 0, platform::ValueKind::Number));
    tell(kNotifyOnScanKillSetting,
         parts_.settings.WriteDword(kNotifyOnScanKillSetting, notifyCheck_->GetValue() ? 1 : 0, platform::ValueKind::Number));
    parts_.activeScan.AssignDataSet(chosen);
    Finish(wxID_OK);
}

void CSetupScanKillDlg::Finish(int result) {
    fillTimer_.Stop();
    if (IsModal())
        EndModal(result);
    else
        SetReturnCode(result);
}

}  // namespace qr
