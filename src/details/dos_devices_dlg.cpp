#include "details/dos_devices_dlg.h"

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/process_entry.h"
#include "ui/wx_text.h"
#include "ui/dialog_art.h"

namespace qr {

namespace {

constexpr int kGroupBoxId = 1099;
constexpr int kCountEditId = 1064;
constexpr int kListId = 1097;

int wxCALLBACK CompareDeviceNames(wxIntPtr a, wxIntPtr b, wxIntPtr data) {
    const auto& names = *reinterpret_cast<const std::vector<wxString>*>(data);
    return names[static_cast<std::size_t>(a)].CmpNoCase(names[static_cast<std::size_t>(b)]);
}

}  // namespace

CShowDOSDevicesDlg::CShowDOSDevicesDlg(wxWindow* parent, const DriveMap& map)
    : wxDialog(parent, wxID_ANY, "Show DOS Devices ", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    SetClientSize(size(301, 185));

    auto* group = new wxStaticBox(this, kGroupBoxId, " DOS Devices Mapping ", at(5, 5), size(291, 153));
    new wxStaticText(this, wxID_ANY, "Number of DOS Devices Handled by Velmor Quietreaper:  ", at(12, 20));
    countEdit_ = new wxTextCtrl(this, kCountEditId, "", at(200, 18), size(40, 12), wxTE_READONLY);
    list_ = new wxListCtrl(this, kListId, at(12, 36), size(277, 115), wxLC_REPORT | wxBORDER_SUNKEN);
    auto* ok = new wxButton(this, wxID_OK, "OK", at(5, 163), size(60, 17));
    ok->SetBitmap(OkButtonImage());
    ok->SetDefault();
    // The dialog opens with the focus on OK, whatever comes first on screen.
    ok->SetFocus();

    resizer_.AttachWindow(this);
    resizer_.SetAnchor(group, ANCHOR_ALL);
    resizer_.SetAnchor(list_, ANCHOR_ALL);
    resizer_.SetAnchor(ok, ANCHOR_BOTTOM);
    resizer_.RefreshLayout();

    countEdit_->ChangeValue(wxString::Format("%d", map.count));
    FillList(map);
}

void CShowDOSDevicesDlg::FillList(const DriveMap& map) {
    list_->InsertColumn(0, "DOS Device", wxLIST_FORMAT_LEFT);
    list_->InsertColumn(1, "Device Mapping", wxLIST_FORMAT_LEFT);
    std::vector<wxString> names;
    const int count = map.count < 0 ? 0 : (map.count > 26 ? 26 : map.count);
    for (int i = 0; i < count; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // On systems whose drives are mount points the target repeats the
        // name; where the drive comes from is the informative mapping.
        const std::string& mapping = map.sources[slot].empty() ? map.targets[slot] : map.sources[slot];
        const long row = list_->InsertItem(0, ToWx(map.drives[slot]));
        list_->SetItem(row, 1, ToWx(mapping));
        list_->SetItemData(row, static_cast<long>(names.size()));
        names.push_back(ToWx(map.drives[slot]));
    }
    for (int c = 0; c < 2; ++c) {
        list_->SetColumnWidth(c, wxLIST_AUTOSIZE);
        const int content = list_->GetColumnWidth(c);
        list_->SetColumnWidth(c, wxLIST_AUTOSIZE_USEHEADER);
        if (content > list_->GetColumnWidth(c)) list_->SetColumnWidth(c, content);
    }
    list_->SortItems(CompareDeviceNames, reinterpret_cast<wxIntPtr>(&names));
}

}  // namespace qr
