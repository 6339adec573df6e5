#include "frame/output_wnd.h"

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "ui/wx_text.h"

namespace qr {

namespace {
constexpr int kTabControlId = 1;
constexpr int kOutputListId = 2;
}  // namespace

CHListBox::CHListBox(wxWindow* parent, wxWindowID id)
    : wxListBox(parent, id, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                wxLB_SINGLE | wxLB_HSCROLL | wxLB_ALWAYS_SB) {
    Bind(wxEVT_KEY_DOWN, &CHListBox::OnKeyDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CHListBox::OnRightDown, this);
}

void CHListBox::UpdateHorizontalExtent(const wxString& line) {
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const int width = dc.GetTextExtent(line).GetWidth() + 3 * wxSystemSettings::GetMetric(wxSYS_BORDER_X, this);
    // The toolkit's list grows its scroll range with its widest row by itself
    // and rows are never removed, so remembering the widest is all it needs.
    widest_.Offer(width);
}

bool CHListBox::CopySelectionToClipboard() {
    const int selected = GetSelection();
    if (selected == wxNOT_FOUND) return false;
    wxClipboardLocker locker;
    if (!locker) return false;
    if (!wxTheClipboard->SetData(new wxTextDataObject(GetString(selected)))) return false;
    wxBell();
    return true;
}

bool CHListBox::HandleKeyDown(int keyCode, int modifiers) {
    if ((keyCode != 'C' && keyCode != 'c') || (modifiers & wxMOD_CONTROL) == 0) return false;
    CopySelectionToClipboard();
    return true;
}

void CHListBox::OnKeyDown(wxKeyEvent& event) {
    if (!HandleKeyDown(event.GetKeyCode(), event.GetModifiers())) event.Skip();
}

void CHListBox::OnRightDown(wxMouseEvent& event) {
    SetFocus();
    event.Skip();
}

COutputList::COutputList(wxWindow* parent, wxWindowID id) : CHListBox(parent, id) {
    UseInterfaceFont();
}

void COutputList::UseInterfaceFont() {
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
}

COutputWnd::COutputWnd(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    tabs_ = new wxNotebook(this, kTabControlId, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM);
    list_ = new COutputList(tabs_, kOutputListId);
    tabs_->AddPage(list_, "Quietreaper", true);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tabs_, 1, wxEXPAND);
    SetSizer(sizer);
}

void COutputWnd::InsertLine(const std::string& line) {
    const wxString text = ToWx(line);
    // A list looked at from its top keeps showing its top, so the new line is seen.
    const bool atTop = topRequested_ || list_->GetCount() == 0 || list_->GetTopItem() <= 0;
    if (list_->Insert(text, 0) == wxNOT_FOUND) return;
    if (atTop) {
        list_->SetFirstItem(0);
        if (!topRequested_) {
            topRequested_ = true;
            CallAfter([this] { topRequested_ = false; });
        }
    }
    list_->UpdateHorizontalExtent(text);
}

}  // namespace qr
