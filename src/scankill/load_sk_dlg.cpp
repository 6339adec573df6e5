#include "scankill/load_sk_dlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/log.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "scankill/multiline_list.h"
#include "ui/art.h"
#include "ui/dialog_art.h"
#include "ui/wx_text.h"

namespace qr {
namespace {

// Client area as designed, in pixels.
const wxSize kDesignClientSize(820, 500);
constexpr int kButtonImageSize = 16;
// Room the header leaves around a heading's text.
constexpr int kHeadingMargin = 16;

wxBitmapBundle DeleteButtonImage() {
    wxLogNull quiet;  // a broken art file only leaves the button without an image
    return ArtBundle("delete_data_set.svg", kButtonImageSize);
}

}  // namespace

std::optional<ScanKillDataSet> ShowLoadSKDialog(wxWindow* parent, DataSetCatalog& catalog) {
    CLoadSKDlg dialog(parent, catalog);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.PickedDataSet();
}

CLoadSKDlg::CLoadSKDlg(wxWindow* parent, DataSetCatalog& catalog)
    : wxDialog(parent, wxID_ANY, "Load Velmor Scan and Kill Data Set", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      loader_(catalog) {
    SetClientSize(kDesignClientSize);
    CreateControls();
    SetAffirmativeId(kOkId);
    SetEscapeId(kCancelId);
    AnchorControls();

    Bind(EVT_MULTILINE_LIST, &CLoadSKDlg::OnListClick, this, kListId);
    Bind(wxEVT_BUTTON, &CLoadSKDlg::OnOk, this, kOkId);
    Bind(wxEVT_BUTTON, &CLoadSKDlg::OnCancel, this, kCancelId);
    Bind(wxEVT_BUTTON, &CLoadSKDlg::OnDelete, this, kDeleteId);
    Bind(wxEVT_UPDATE_UI, &CLoadSKDlg::OnUpdateDelete, this, kDeleteId);

    Fill();
    // The user comes to pick a data set: the keys move through the rows,
    // Enter takes the picked one.
    list_->SetFocus();
}

void CLoadSKDlg::CreateControls() {
    new wxStaticBox(this, kDatabaseGroupId, " Scand and Kill Database ", wxPoint(8, 4), wxSize(804, 80));
    new wxStaticText(this, wxID_ANY, "Scan and Kill Database: ", wxPoint(20, 30));
    pathField_ = new wxTextCtrl(this, kDatabasePathId, "", wxPoint(260, 24), wxSize(540, -1), wxTE_READONLY);
    new wxStaticText(this, wxID_ANY, "Number of Scan and Kill Settings: : ", wxPoint(20, 58));
    countField_ = new wxTextCtrl(this, kCountId, "", wxPoint(260, 52), wxSize(80, -1), wxTE_READONLY);

    new wxStaticBox(this, kListGroupId, "  Scan and Kill Data Set", wxPoint(8, 92), wxSize(804, 350));
    list_ = new CMultilineList(this, kListId, wxPoint(20, 116), wxSize(780, 314));

    okButton_ = new wxButton(this, kOkId, "OK", wxPoint(8, 454), wxSize(100, 34));
    okButton_->SetBitmap(OkButtonImage());
    cancelButton_ = new wxButton(this, kCancelId, "Cancel", wxPoint(116, 454), wxSize(100, 34));
    cancelButton_->SetBitmap(CancelButtonImage());
    deleteButton_ = new wxButton(this, kDeleteId, "Delete Scan and List Data Set from Database", wxPoint(462, 454),
                                 wxSize(350, 34));
    deleteButton_->SetBitmap(DeleteButtonImage());
    okButton_->SetDefault();
}

void CLoadSKDlg::AnchorControls() {
    resizer_.AttachWindow(this, kDesignClientSize);
    resizer_.AnchorControl(kDatabaseGroupId, ANCHOR_LEFT | ANCHOR_RIGHT);
    resizer_.AnchorControl(kDatabasePathId, ANCHOR_LEFT | ANCHOR_RIGHT);
    resizer_.AnchorControl(kListGroupId, ANCHOR_ALL);
    resizer_.AnchorControl(kListId, ANCHOR_ALL);
    for (int button : {kOkId, kCancelId, kDeleteId}) resizer_.AnchorControl(button, ANCHOR_BOTTOM);
    resizer_.RefreshLayout();
}

void CLoadSKDlg::Fill() {
    {
        wxBusyCursor wait;
        loader_.Refill();
    }
    pathField_->SetValue(ToWx(loader_.DatabasePath()));
    countField_->SetValue(wxString::Format("%d", loader_.StoredCount()));
    FillList();
    PickSelectedRow();
}

void CLoadSKDlg::FillList() {
    const auto& rows = loader_.Rows();
    list_->Resize(kLoaderColumnCount, static_cast<int>(rows.size()));
    for (int column = 0; column < kLoaderColumnCount; ++column) {
        list_->SetHeading(column, kLoaderColumns[column].heading);
        // The widths suit the headings in the system's small dialog font; a
        // larger font widens a column just enough to show its whole heading.
        const LoaderColumnDesign& design = kLoaderColumns[column];
        list_->SetWidth(column, std::max(design.width, list_->HeadingTextWidth(design.heading) + kHeadingMargin));
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const auto cells = LoaderRowCells(rows[row]);
        for (int column = 0; column < kLoaderColumnCount; ++column)
            list_->SetCell(column, static_cast<int>(row), cells[column]);
    }
}

void CLoadSKDlg::PickSelectedRow() {
    const int selected = list_->SelectedRow();
    const int row = loader_.Pick(selected);
    if (row != selected) list_->SelectRow(row);
}

void CLoadSKDlg::OnListClick(wxCommandEvent&) { PickSelectedRow(); }

void CLoadSKDlg::OnDelete(wxCommandEvent&) {
    const int selected = list_->SelectedRow();
    if (selected < 0) return;
    {
        wxBusyCursor wait;
        loader_.DeleteRow(selected);
    }
    // A failed delete shows the data set again after the refill.
    Fill();
}

void CLoadSKDlg::OnOk(wxCommandEvent&) {
    if (IsModal()) EndModal(wxID_OK);
    else Hide();
}

void CLoadSKDlg::OnCancel(wxCommandEvent&) {
    if (IsModal()) EndModal(wxID_CANCEL);
    else Hide();
}

void CLoadSKDlg::OnUpdateDelete(wxUpdateUIEvent& event) { event.Enable(list_->SelectedRow() >= 0); }

}  // namespace qr
