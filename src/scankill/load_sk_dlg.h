#pragma once
// "Load Velmor Scan and Kill Data Set": the resizable dialog that shows every
// stored scan-and-kill data set as one row of a multi-line list, lets the
// user pick one and delete one from the database. Its logic lives in
// scankill/data_set_loader.h; this window only shows what that gives.
//
// Callers open it with ShowLoadSKDialog(parent, catalog), which gives the
// picked data set after OK and nothing after Cancel.

#include <optional>

#include <wx/dialog.h>

#include "data/data_set_store.h"
#include "scankill/data_set_catalog.h"
#include "scankill/data_set_loader.h"
#include "widgets/wnd_resizer.h"

class wxButton;
class wxTextCtrl;
class wxUpdateUIEvent;

namespace qr {

class CMultilineList;

// Shows the dialog modally over parent. After OK, the picked data set: its
// name, frequency and process names (startup type 0); with nothing picked
// an empty name, frequency 60 and no names.
std::optional<ScanKillDataSet> ShowLoadSKDialog(wxWindow* parent, DataSetCatalog& catalog);

class CLoadSKDlg : public wxDialog {
public:
    // Control ids of the dialog.
    static constexpr int kDatabaseGroupId = 1092;
    static constexpr int kDatabasePathId = 1080;
    static constexpr int kCountId = 1083;
    static constexpr int kListGroupId = 1093;
    static constexpr int kListId = 1091;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kDeleteId = 3;

    CLoadSKDlg(wxWindow* parent, DataSetCatalog& catalog);

    // What OK hands to the caller.
    const ScanKillDataSet& PickedDataSet() const { return loader_.Picked(); }

    // For tests: the controls.
    CMultilineList* list() const { return list_; }
    wxTextCtrl* pathField() const { return pathField_; }
    wxTextCtrl* countField() const { return countField_; }
    wxButton* okButton() const { return okButton_; }
    wxButton* cancelButton() const { return cancelButton_; }
    wxButton* deleteButton() const { return deleteButton_; }

private:
    void CreateControls();
    void AnchorControls();
    // Reads the database and shows its data sets, then picks again the row
    // at the list's selection.
    void Fill();
    void FillList();
    void PickSelectedRow();

    void OnListClick(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnUpdateDelete(wxUpdateUIEvent& event);

    DataSetLoader loader_;
    CWndResizer resizer_;
    wxTextCtrl* pathField_ = nullptr;
    wxTextCtrl* countField_ = nullptr;
    CMultilineList* list_ = nullptr;
    wxButton* okButton_ = nullptr;
    wxButton* cancelButton_ = nullptr;
    wxButton* deleteButton_ = nullptr;
};

}  // namespace qr
