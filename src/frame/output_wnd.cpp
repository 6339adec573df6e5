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
#ifdef __WXMSW__
constexpr bool kKeepsFirstLineNumber = true;
#else
constexpr bool kKeepsFirstLineNumber = false;
#endif
}  // namespace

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
    WatchUserScrolling();
}

void COutputWnd::WatchUserScrolling() {
    // What the user does to scroll: the wheel, the keys, a click or a drag
    // on the list or its scroll bar. Where it left the list is read once the
    // toolkit has handled it.
    auto afterUser = [this](wxEvent& event) {
        event.Skip();
        CallAfter([this] { NoteScrollPosition(); });
    };
    list_->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
        // Turned towards older lines: away from the top, whatever the list
        // reports while it lays out new ones.
        if (event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL && event.GetWheelRotation() < 0) followNewest_ = false;
        event.Skip();
        CallAfter([this] { NoteScrollPosition(); });
    });
    list_->Bind(wxEVT_KEY_UP, afterUser);
    list_->Bind(wxEVT_LEFT_UP, afterUser);
    list_->Bind(wxEVT_SCROLLWIN_THUMBRELEASE, afterUser);
    list_->Bind(wxEVT_SCROLLWIN_LINEUP, afterUser);
    list_->Bind(wxEVT_SCROLLWIN_LINEDOWN, afterUser);
    list_->Bind(wxEVT_SCROLLWIN_PAGEUP, afterUser);
    list_->Bind(wxEVT_SCROLLWIN_PAGEDOWN, afterUser);
    list_->Bind(wxEVT_SCROLLWIN_TOP, afterUser);
    list_->Bind(wxEVT_SCROLLWIN_BOTTOM, afterUser);
    // A scroll bar the toolkit keeps to itself reports nothing: its position
    // is read when the list has been quiet for a while.
    list_->Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        if (std::chrono::steady_clock::now() - lastInsert_ > std::chrono::milliseconds(300)) NoteScrollPosition();
    });
    // A resized list shows other lines than before: all of it is drawn anew.
    list_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        list_->Refresh();
    });
}

void COutputWnd::NoteScrollPosition() {
    if (list_->GetCount() == 0) return;
    // Lines that came in just now may not be laid out yet, and the list
    // would report a first line they pushed down: only a settled list says
    // where the user left it.
    if (std::chrono::steady_clock::now() - lastInsert_ < std::chrono::milliseconds(300)) return;
    followNewest_ = list_->GetTopItem() <= 0;
}

void COutputWnd::InsertLine(const std::string& line) {
    const wxString text = ToWx(line);
    const int topBefore = followNewest_ ? 0 : list_->GetTopItem();
    if (list_->Insert(text, 0) == wxNOT_FOUND) return;
    lastInsert_ = std::chrono::steady_clock::now();
    // The newest line stays in sight for a user who looks at the top; one
    // who scrolled down to older lines keeps seeing them. The toolkit's own
    // list keeps the lines it shows when one goes in above them; the
    // system's list box on Windows keeps the number of its first shown line
    // instead, so it is moved on by the line that came in.
    if (followNewest_) list_->SetFirstItem(0);
    else if (kKeepsFirstLineNumber && topBefore > 0) list_->SetFirstItem(topBefore + 1);
    list_->UpdateHorizontalExtent(text);
}

}  // namespace qr
