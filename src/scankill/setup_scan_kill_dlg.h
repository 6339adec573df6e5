#pragma once
// "Configure Scan and Kill Data Set ": the resizable dialog in which the user
// puts a scan-and-kill data set together from the running processes, saves
// it, loads a stored one and makes it the active one. It works on a copy of
// the active data set (scankill/data_set_editor.h) and hands it over on OK
// only.
//
// Opened modally, for example:
//
//     DatabaseEditorStore store(database, events, output);     // scankill/database_editor_store.h
//     StoredDataSetCatalog catalog(database, events, output);  // scankill/stored_data_set_catalog.h
//     CSetupScanKillDlg dialog(parent, {scanEngine, processEngine, settingsStore, store, reportLine,
//                                       PickFromLoader(catalog), {}, osIs64Bit});
//     dialog.ShowModal();

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "scankill/data_set_catalog.h"
#include "scankill/data_set_editor.h"
#include "scankill/editor_data_set_store.h"
#include "scankill/process_image_list.h"
#include "widgets/wnd_resizer.h"

class wxButton;
class wxCheckBox;
class wxFileDialog;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

namespace qr {

class ProcessEngine;
class ProcessListCtrl;
class SettingsStore;

struct SetupScanKillParts {
    ScanKillEngine& activeScan;    // the active data set; changed by OK only
    ProcessEngine& processes;      // the running processes ("Update Process List" takes a new snapshot)
    platform::Desktop& desktop;  // the icons of the lists
    // Where "ScanKillAutoStartName", "InstantScanKill", "DenyAtStart" and
    // "NotifyOnScanKill" are written (on OK).
    SettingsStore& settings;
    EditorDataSetStore& store;
    // An output pane line, and an event row when the report is logged (a
    // name the full list refuses).
    std::function<void(const ScanReport&)> report;
    // The data set loader: the chosen data set, or none when cancelled.
    std::function<std::optional<ScanKillDataSet>(wxWindow& parent)> pickDataSet;
    // Answers the file dialog of "Browse to Add  Process": the chosen file's
    // path, or none. Empty: the user answers it, shown modally.
    std::function<std::optional<std::string>(wxFileDialog&)> chooseFile;
    bool osIs64Bit = false;  // decides the Bitness column
};

// The load button's answer: the data set loader (scankill/load_sk_dlg.h)
// over catalog, shown modally.
std::function<std::optional<ScanKillDataSet>(wxWindow& parent)> PickFromLoader(DataSetCatalog& catalog);

class CSetupScanKillDlg : public wxDialog {
public:
    // Control ids of the dialog.
    static constexpr int kProcessesGroupId = 1054;
    static constexpr int kComputerListLabelId = 1041;
    static constexpr int kComputerListId = 1000;
    static constexpr int kUpdateId = 1042;
    static constexpr int kMoveRightId = 1046;
    static constexpr int kMoveLeftId = 1047;
    static constexpr int kRemoveAllId = 1048;
    static constexpr int kScanListLabelId = 1056;
    static constexpr int kScanListId = 1045;
    static constexpr int kBrowseId = 1058;
    static constexpr int kLoadId = 1059;
    static constexpr int kDataSetGroupId = 1055;
    static constexpr int kNameLabelId = 1043;
    static constexpr int kNameId = 1044;
    static constexpr int kFrequencyLabelId = 1053;
    static constexpr int kFrequencyId = 1049;
    static constexpr int kStartupLabelId = 1052;
    static constexpr int kStartupTypeId = 1050;
    static constexpr int kStatusId = 1087;
    static constexpr int kSaveId = 1057;
    static constexpr int kInstantId = 1088;
    static constexpr int kDenyId = 1091;
    static constexpr int kTypedNameId = 1089;
    static constexpr int kAddTypedId = 1090;
    static constexpr int kNotifyId = 1092;

    CSetupScanKillDlg(wxWindow* parent, SetupScanKillParts parts);
    ~CSetupScanKillDlg() override;

    // The buttons' actions, as the buttons run them.
    void MoveSelectedToScanList();      // ">"
    void RemoveSelectedFromScanList();  // "<"
    void RemoveAllFromScanList();       // "<<"
    void BrowseToAddProcess();
    // "Add" (or Enter in the field beside it): the typed name, by the rules
    // of a browsed one.
    void AddTypedName();
    void UpdateProcessList();
    void SaveToDatabase();
    void LoadFromDatabase();
    void SetAsActive();  // OK
    // A header click on either list: sorts the computer process list.
    void SortByColumn(int column);

    // For tests: whether the 50 ms fill has run, the sort state, the controls.
    bool FirstFillDone() const { return firstFillDone_; }
    int sortColumn() const { return sortColumn_; }
    bool sortAscending() const { return ascending_; }
    const std::vector<std::string>& storedNames() const { return storedNames_; }
    const DataSetEditor& editor() const { return editor_; }
    ProcessListCtrl* computerList() const { return computerList_; }
    wxListCtrl* scanList() const { return scanList_; }
    wxTextCtrl* nameField() const { return nameField_; }
    wxChoice* frequencyList() const { return frequencyList_; }
    wxChoice* startupList() const { return startupList_; }
    wxCheckBox* instantCheck() const { return instantCheck_; }
    wxCheckBox* notifyCheck() const { return notifyCheck_; }
    wxCheckBox* denyCheck() const { return denyCheck_; }
    wxTextCtrl* typedNameField() const { return typedName_; }
    wxStaticText* statusLine() const { return statusLine_; }
    wxButton* saveButton() const { return saveButton_; }
    wxButton* loadButton() const { return loadButton_; }

private:
    void CreateControls();
    void CreateProcessControls();
    void CreateDataSetControls();
    void AnchorControls();
    void BindEvents();
    void ShowCopyInControls();

    void FillAll();
    void FillComputerList();
    void FillScanList();
    // The running processes of a listed name stand out in the computer list.
    void MarkListedProcesses();
    void FillStoredNames();
    void SizeScanListColumns();
    std::string PathOfRunning(const std::string& name) const;
    std::vector<std::string> SelectedComputerNames() const;
    std::vector<std::string> SelectedScanNames() const;
    EditorControls CurrentControls() const;
    void Report(const std::optional<ScanReport>& report);
    // Adds the names; a refusal of the full list shows in the status line.
    void ReportAdding(const std::vector<std::string>& names);
    void AddName(const std::string& name);
    void Finish(int result);

    SetupScanKillParts parts_;
    DataSetEditor editor_;
    CWndResizer resizer_;
    wxTimer fillTimer_;
    bool firstFillDone_ = false;
    int sortColumn_ = 1;  // "Process Name"
    bool ascending_ = true;
    std::vector<std::string> storedNames_;
    ProcessImageList computerImages_;
    ProcessImageList scanImages_;

    ProcessListCtrl* computerList_ = nullptr;
    wxListCtrl* scanList_ = nullptr;
    wxTextCtrl* nameField_ = nullptr;
    wxTextCtrl* typedName_ = nullptr;
    wxChoice* frequencyList_ = nullptr;
    wxChoice* startupList_ = nullptr;
    wxCheckBox* instantCheck_ = nullptr;
    wxCheckBox* notifyCheck_ = nullptr;
    wxCheckBox* denyCheck_ = nullptr;
    wxStaticText* statusLine_ = nullptr;
    wxButton* saveButton_ = nullptr;
    wxButton* loadButton_ = nullptr;
};

}  // namespace qr
