#pragma once
// The tab control beside the process list: fixed-size tabs drawn by the
// control itself, tabs that can be greyed (and then cannot be selected), one
// child page per tab that is shown and hidden with it, and a notification to
// the parent after the user switched to an enabled tab.
//
// The view creates one CExtTabCtrl, fills it with AddDetailsPages from the
// table of pages it was handed and listens for QR_EVT_TAB_CHANGED.

#include <array>
#include <functional>
#include <vector>

#include <wx/event.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/string.h>
#include <wx/vector.h>

#include "view/tab_rows.h"

namespace qr {

class DetailsPage;
struct DetailsTab;

// Sent after a user switch to an enabled tab; GetInt() is the new tab index.
// A command event: it goes up from the control to its parent and on to the
// view whatever window lies between them. Not sent by SetActiveTab.
wxDECLARE_EVENT(QR_EVT_TAB_CHANGED, wxCommandEvent);

// Tab positions of the details pages.
inline constexpr int kProcessDataTab = 0;
inline constexpr int kVersionDataTab = 1;
inline constexpr int kModulesDataTab = 2;
inline constexpr int kServicesDataTab = 3;
inline constexpr int kFileDataTab = 4;
inline constexpr int kWebDataTab = 5;

class CExtTabCtrl : public wxPanel {
public:
    static constexpr int kMaxTabs = 24;

    CExtTabCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // Appends a tab showing page (a child of this control); returns its index,
    // or -1 when all kMaxTabs are in use. New tabs are enabled and hidden
    // until selected.
    int AddPage(wxWindow* page, const wxString& text);
    // The same for a page that make creates (as a child of this control)
    // when its tab is first shown: a page never looked at costs nothing.
    using PageMaker = std::function<wxWindow*(wxWindow* parent)>;
    int AddPage(PageMaker make, const wxString& text);

    // Shows tab index's page and selects the tab (no notification).
    void SetActiveTab(int index);
    int GetCurrentTab() const { return currentTab_; }
    int GetPreviousTab() const { return previousTab_; }
    int GetTabCount() const { return tabCount_; }

    // The page of tab index; null until its tab was first shown.
    wxWindow* GetPage(int index) const;
    // The page as a details page, or null when it is not one (or not made yet).
    DetailsPage* GetDetailsPage(int index) const;
    wxString GetTabText(int index) const;

    // Greys or restores a tab; repaints when the state changed.
    void EnableTab(int index, bool enable);
    bool IsTabEnabled(int index) const;

    // Size of the smallest tab (60 x 24 pixels by default). All tabs share
    // one width, widened to the widest label in the control's font. When one
    // row of them does not fit the control, they take two rows that share
    // its width; labels are cut (with the full label as tooltip) only when
    // two rows are still too narrow. Every tab stays within reach.
    void SetItemSize(const wxSize& size);
    wxSize GetItemSize() const { return itemSize_; }
    // Rows of tabs at the control's present width (1 or 2).
    int GetRowCount() const;
    // Whether tab labels are shown cut at the present width.
    bool LabelsCut() const;

    // Where tab index is drawn, and the tab under a point (-1 for none).
    wxRect GetTabRect(int index) const;
    int HitTest(const wxPoint& point) const;
    // Where every page is placed: x 10, 30 pixels from the top with one row
    // of tabs (a row's height more with two), width - 20, 10 from the bottom.
    wxRect GetPageRect() const;

    // What a mouse click on tab index does: an enabled tab becomes current and
    // the parent gets QR_EVT_TAB_CHANGED; a greyed tab keeps the previous one.
    // Public so that tests can act as the user.
    void SimulateUserClick(int index);
    // The user's switch to the next (step 1) or previous (step -1) enabled
    // tab, going round at the ends, as Ctrl+PageDown and Ctrl+PageUp do.
    void SwitchToAdjacentTab(int step);
    // Ctrl+PageDown and Ctrl+PageUp switch tabs; true when key was one of them.
    bool HandleTabSwitchKey(const wxKeyEvent& key);

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void LayoutPages();
    TabRows Rows() const;
    int WidestLabel() const;
    void ShowPage(int index, bool show);

    struct Tab {
        wxString text;
        wxWindow* page = nullptr;
        PageMaker make;  // until the page is made
    };
    std::array<Tab, kMaxTabs> tabs_{};
    std::array<bool, kMaxTabs> enabledTabs_{};
    int tabCount_ = 0;
    int currentTab_ = 0;
    int previousTab_ = 0;
    wxSize itemSize_{60, 24};
    int tooltipTab_ = -1;  // the tab whose full label the tooltip shows
    mutable int widestLabel_ = -1;  // pixels, in measuredFont_; -1 when not measured
    mutable wxFont measuredFont_;
};

// Inserts the tabs of table's pages in its order, enables them all and
// brings tab 0 forward, which makes its page. The other pages are made when
// their tab is first shown (then reachable through tabs.GetDetailsPage(i)).
void AddDetailsPages(CExtTabCtrl& tabs, const std::vector<DetailsTab>& table);

// The services tab is offered only for a service host. Disabling it while it
// is the visible tab brings tab 0 forward first. Returns true when the
// visible tab changed.
bool ApplyServiceHostRule(CExtTabCtrl& tabs, bool isServiceHost);

}  // namespace qr
