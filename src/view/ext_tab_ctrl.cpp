#include "view/ext_tab_ctrl.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "details/details_page.h"

namespace qr {

wxDEFINE_EVENT(QR_EVT_TAB_CHANGED, wxCommandEvent);

namespace {
// Where the row of tabs starts inside the control.
constexpr int kTabRowLeft = 2;
constexpr int kTabRowTop = 2;
// The page area: 10 pixels from the sides and the bottom, 30 from the top.
constexpr int kPageLeft = 10;
constexpr int kPageTop = 30;
constexpr int kPageBottom = 10;
// Room left and right of a tab's label.
constexpr int kLabelPadding = 12;
}  // namespace

CExtTabCtrl::CExtTabCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CExtTabCtrl::OnPaint, this);
    Bind(wxEVT_SIZE, &CExtTabCtrl::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CExtTabCtrl::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CExtTabCtrl::OnMotion, this);
}

int CExtTabCtrl::AddPage(wxWindow* page, const wxString& text) {
    if (tabCount_ >= kMaxTabs) return -1;
    const int index = tabCount_++;
    tabs_[static_cast<std::size_t>(index)] = Tab{text, page, {}};
    widestLabel_ = -1;
    enabledTabs_[static_cast<std::size_t>(index)] = true;
    if (page != nullptr) page->Show(index == currentTab_);
    LayoutPages();  // another label may change the rows of tabs
    Refresh();
    return index;
}

int CExtTabCtrl::AddPage(PageMaker make, const wxString& text) {
    const int index = AddPage(static_cast<wxWindow*>(nullptr), text);
    if (index >= 0) tabs_[static_cast<std::size_t>(index)].make = std::move(make);
    return index;
}

void CExtTabCtrl::ShowPage(int index, bool show) {
    if (index < 0 || index >= tabCount_) return;
    Tab& tab = tabs_[static_cast<std::size_t>(index)];
    if (show && tab.page == nullptr && tab.make) {
        // Made hidden and in place, then shown: it never flashes elsewhere.
        tab.page = tab.make(this);
        tab.make = nullptr;
        if (tab.page != nullptr) {
            tab.page->Hide();
            tab.page->SetSize(GetPageRect());
        }
    }
    if (tab.page != nullptr) tab.page->Show(show);
}

void CExtTabCtrl::SetActiveTab(int index) {
    if (index < 0 || index >= tabCount_) return;
    ShowPage(previousTab_, false);
    currentTab_ = index;
    ShowPage(index, true);
    previousTab_ = currentTab_;
    Refresh();
}

wxWindow* CExtTabCtrl::GetPage(int index) const {
    if (index < 0 || index >= tabCount_) return nullptr;
    return tabs_[static_cast<std::size_t>(index)].page;
}

DetailsPage* CExtTabCtrl::GetDetailsPage(int index) const { return dynamic_cast<DetailsPage*>(GetPage(index)); }

wxString CExtTabCtrl::GetTabText(int index) const {
    if (index < 0 || index >= tabCount_) return {};
    return tabs_[static_cast<std::size_t>(index)].text;
}

void CExtTabCtrl::EnableTab(int index, bool enable) {
    if (index < 0 || index >= kMaxTabs) return;
    bool& flag = enabledTabs_[static_cast<std::size_t>(index)];
    if (flag == enable) return;
    flag = enable;
    Refresh();
}

bool CExtTabCtrl::IsTabEnabled(int index) const {
    if (index < 0 || index >= kMaxTabs) return false;
    return enabledTabs_[static_cast<std::size_t>(index)];
}

void CExtTabCtrl::SetItemSize(const wxSize& size) {
    itemSize_ = size;
    LayoutPages();
    Refresh();
}

int CExtTabCtrl::WidestLabel() const {
    // Measured again only when a tab or the font changed: painting and every
    // hit test ask for the rows.
    if (widestLabel_ < 0 || measuredFont_ != GetFont()) {
        widestLabel_ = 0;
        for (int i = 0; i < tabCount_; ++i)
            widestLabel_ = std::max(widestLabel_, GetTextExtent(tabs_[static_cast<std::size_t>(i)].text).x);
        measuredFont_ = GetFont();
    }
    return widestLabel_;
}

TabRows CExtTabCtrl::Rows() const {
    TabRowsInput input;
    input.count = tabCount_;
    input.widestLabel = WidestLabel();
    input.labelPadding = kLabelPadding;
    input.itemWidth = itemSize_.x;
    input.itemHeight = itemSize_.y;
    input.availableWidth = GetClientSize().x - 2 * kTabRowLeft;
    return LayOutTabRows(input);
}

int CExtTabCtrl::GetRowCount() const { return Rows().rows; }

bool CExtTabCtrl::LabelsCut() const { return Rows().labelsCut; }

wxRect CExtTabCtrl::GetTabRect(int index) const {
    const TabPlace place = Rows().Place(index);
    return wxRect(kTabRowLeft + place.x, kTabRowTop + place.y, place.width, place.height);
}

int CExtTabCtrl::HitTest(const wxPoint& point) const {
    for (int i = 0; i < tabCount_; ++i) {
        if (GetTabRect(i).Contains(point)) return i;
    }
    return -1;
}

wxRect CExtTabCtrl::GetPageRect() const {
    const wxSize client = GetClientSize();
    // A second row of tabs moves the page down by its height.
    const int top = kPageTop + (GetRowCount() - 1) * itemSize_.y;
    return wxRect(kPageLeft, top, std::max(0, client.x - 2 * kPageLeft), std::max(0, client.y - top - kPageBottom));
}

void CExtTabCtrl::SimulateUserClick(int index) {
    if (index < 0 || index >= tabCount_ || index == currentTab_) return;
    // A greyed tab cannot be selected: the previous tab stays, nothing else happens.
    if (!enabledTabs_[static_cast<std::size_t>(index)]) return;
    ShowPage(previousTab_, false);
    previousTab_ = currentTab_;
    currentTab_ = index;
    ShowPage(index, true);
    previousTab_ = currentTab_;
    Refresh();

    wxCommandEvent changed(QR_EVT_TAB_CHANGED, GetId());
    changed.SetEventObject(this);
    changed.SetInt(index);
    HandleWindowEvent(changed);
}

void CExtTabCtrl::SwitchToAdjacentTab(int step) {
    SimulateUserClick(AdjacentEnabledTab(currentTab_, step, tabCount_, enabledTabs_.data()));
}

bool CExtTabCtrl::HandleTabSwitchKey(const wxKeyEvent& key) {
    if (key.GetModifiers() != wxMOD_CONTROL) return false;
    const int code = key.GetKeyCode();
    if (code == WXK_PAGEDOWN || code == WXK_NUMPAD_PAGEDOWN) {
        SwitchToAdjacentTab(1);
        return true;
    }
    if (code == WXK_PAGEUP || code == WXK_NUMPAD_PAGEUP) {
        SwitchToAdjacentTab(-1);
        return true;
    }
    return false;
}

void CExtTabCtrl::OnMotion(wxMouseEvent& event) {
    // A cut label shows in full as the tab's tooltip.
    const int index = LabelsCut() ? HitTest(event.GetPosition()) : -1;
    if (index != tooltipTab_) {
        tooltipTab_ = index;
        if (index < 0) UnsetToolTip();
        else SetToolTip(GetTabText(index));
    }
    event.Skip();
}

void CExtTabCtrl::OnLeftDown(wxMouseEvent& event) {
    const int index = HitTest(event.GetPosition());
    if (index >= 0) SimulateUserClick(index);
    event.Skip();
}

void CExtTabCtrl::LayoutPages() {
    const wxRect area = GetPageRect();
    for (int i = 0; i < tabCount_; ++i) {
        if (wxWindow* page = GetPage(i)) page->SetSize(area);
    }
}

void CExtTabCtrl::OnSize(wxSizeEvent& event) {
    LayoutPages();
    Refresh();
    event.Skip();
}

void CExtTabCtrl::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    dc.SetBackground(wxBrush(face));
    dc.Clear();

    // The frame around the page area, joined to the selected tab when it
    // stands in the row next to the page.
    const TabRows rows = Rows();
    const wxSize client = GetClientSize();
    const int frameTop = kTabRowTop + rows.Height();
    dc.SetPen(wxPen(shadow));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, frameTop, client.x, std::max(0, client.y - frameTop));

    dc.SetFont(GetFont());
    for (int i = 0; i < tabCount_; ++i) {
        wxRect rect = GetTabRect(i);
        const bool current = i == currentTab_;
        const bool nextToPage = rect.GetBottom() + 1 == frameTop;
        dc.SetPen(wxPen(shadow));
        dc.SetBrush(wxBrush(face));
        dc.DrawRectangle(rect.x, rect.y, rect.width, rect.height + (current && nextToPage ? 1 : 0));
        if (current && nextToPage) {  // open towards the page it shows
            dc.SetPen(wxPen(face));
            dc.DrawLine(rect.x + 1, rect.GetBottom(), rect.GetRight(), rect.GetBottom());
            dc.DrawLine(rect.x + 1, rect.GetBottom() + 1, rect.GetRight(), rect.GetBottom() + 1);
        }
        if (current && rows.rows > 1) {  // marked, wherever its row stands
            dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), 2));
            dc.DrawLine(rect.x + 2, rect.y + 1, rect.GetRight() - 1, rect.y + 1);
        }
        const bool enabled = enabledTabs_[static_cast<std::size_t>(i)];
        dc.SetTextForeground(wxSystemSettings::GetColour(enabled ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT));
        rect.y += 3;
        rect.height -= 3;
        const wxString& text = tabs_[static_cast<std::size_t>(i)].text;
        const wxString label =
            rows.labelsCut ? wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, rect.width - kLabelPadding / 2) : text;
        dc.DrawLabel(label, rect, wxALIGN_CENTRE_HORIZONTAL | wxALIGN_TOP);
    }
}

void AddDetailsPages(CExtTabCtrl& tabs, const std::vector<DetailsTab>& table) {
    for (const DetailsTab& tab : table) tabs.AddPage(CExtTabCtrl::PageMaker(tab.create), wxString::FromUTF8(tab.text));
    for (int i = 0; i < tabs.GetTabCount(); ++i) tabs.EnableTab(i, true);
    tabs.SetActiveTab(kProcessDataTab);
}

bool ApplyServiceHostRule(CExtTabCtrl& tabs, bool isServiceHost) {
    tabs.EnableTab(kServicesDataTab, isServiceHost);
    if (isServiceHost || tabs.GetCurrentTab() != kServicesDataTab) return false;
    tabs.SetActiveTab(kProcessDataTab);
    return true;
}

}  // namespace qr
