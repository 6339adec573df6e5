#pragma once
// CWndResizer: makes a dialog, panel or frame client resizable without layout
// code of its own. Each control that should follow the window's size gets a
// panel with anchor flags; on every size change the panels are laid out and
// the controls moved in one batch. Two controls can share their space through
// a draggable splitter.
//
// Usage, in the window's constructor after its controls exist:
//
//     class CMyDlg : public wxDialog {
//         qr::CWndResizer resizer_;   // a member: it lives as long as the window
//     public:
//         CMyDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Title", wxDefaultPosition,
//                                             wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
//             auto* list = new wxListCtrl(this, 1000, wxPoint(10, 10), wxSize(180, 240));
//             auto* tabs = new wxPanel(this, 1060, wxPoint(200, 10), wxSize(190, 240));
//             auto* ok = new wxButton(this, wxID_OK, "OK", wxPoint(310, 260));
//             resizer_.AttachWindow(this);              // or AttachWindow(this, designClientSize)
//             resizer_.SetAnchor(ok, qr::ANCHOR_RIGHT | qr::ANCHOR_BOTTOM);  // 12
//             resizer_.AnchorControl(1013, 5);           // by id, as the window knows its controls
//             // list and tabs side by side with a bar between them, stretching both ways:
//             resizer_.CreateSplitContainer("ProcessSplitter", list, tabs, qr::ANCHOR_ALL);
//             resizer_.SetShowSplitterGrip("ProcessSplitter", true);
//             resizer_.SetMinimumSize("_root", wxSize(300, 200));  // the window's client
//             resizer_.SetMinimumSize(list, wxSize(80, 50));
//             resizer_.RefreshLayout();                  // once, at the end
//         }
//     };
//
// A plain panel (for a group of controls laid out inside it) is made with
// CreatePanel(name, rect) and controls are put into it with
// InsertIntoPanel(name, control). Anchors: 1 left, 2 top, 4 right, 8 bottom,
// 16 centre horizontally, 32 centre vertically; a missing direction defaults
// to left or top (4 becomes 6, 8 becomes 9); 15 stretches both ways.
// Every operation reports failure by its result and then changes nothing.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "widgets/wnd_resizer_core.h"

class wxSizeEvent;
class wxMouseEvent;
class wxMouseCaptureLostEvent;
class wxPaintEvent;
class wxScrollWinEvent;
class wxWindowDestroyEvent;

namespace qr {

using resizer::ANCHOR_ALL;
using resizer::ANCHOR_BOTTOM;
using resizer::ANCHOR_HORIZONTALLY_CENTERED;
using resizer::ANCHOR_LEFT;
using resizer::ANCHOR_RIGHT;
using resizer::ANCHOR_TOP;
using resizer::ANCHOR_VERTICALLY_CENTERED;

class CWndResizer final : private resizer::ResizerOwner {
public:
    using CPanel = resizer::CPanel;
    using CRootPanel = resizer::CRootPanel;
    using CUIPanel = resizer::CUIPanel;
    using CVisualPanel = resizer::CVisualPanel;
    using CGripperPanel = resizer::CGripperPanel;
    using CSplitterGripperPanel = resizer::CSplitterGripperPanel;
    using CSpitterPanel = resizer::CSpitterPanel;
    using CSplitPanel = resizer::CSplitPanel;
    using CSplitContainer = resizer::CSplitContainer;

    CWndResizer() = default;
    CWndResizer(const CWndResizer&) = delete;
    CWndResizer& operator=(const CWndResizer&) = delete;
    ~CWndResizer() override;

    // Attaches to the window with its current client size as the design
    // size, or with the given one. Fails when already attached.
    bool AttachWindow(wxWindow* window);
    bool AttachWindow(wxWindow* window, const wxSize& designClientSize);
    // Lets the window go and destroys all panels; also done when the window
    // is destroyed.
    void DetachWindow();
    wxWindow* AttachedWindow() const { return window_; }

    // The control's panel, made from the control's current rectangle on first
    // use; none when the window has no such control.
    CPanel* PanelForControl(int controlId);
    CPanel* PanelForControl(wxWindow* control);
    bool AnchorControl(int controlId, unsigned anchor);
    bool SetAnchor(wxWindow* control, unsigned anchor);
    bool SetAnchor(const std::string& panelName, unsigned anchor);

    CPanel& Root() { return core_.Root(); }
    CPanel* FindPanelByName(const std::string& name) { return core_.FindPanelByName(name); }
    static CPanel* FindPanelByName(CPanel* start, const std::string& name) {
        return resizer::FindPanelByName(start, name);
    }

    // A plain panel of the given rectangle (client pixels), inserted into
    // `parent` (the root when none). None when the name is empty or taken.
    CPanel* CreatePanel(const std::string& name, const wxRect& rect, CPanel* parent = nullptr);
    // Moves a control's panel into the named panel.
    bool InsertIntoPanel(const std::string& panelName, wxWindow* control);

    // Joins two panels with a splitter; the caller names the container,
    // inserts it (parent->Adopt(container)) and anchors it.
    std::unique_ptr<CSplitContainer> JoinWithSplitter(CPanel* first, CPanel* second);
    // All of that in one: joins the controls' panels, names the container,
    // inserts it into `parent` (the root when none) and anchors it.
    CSplitContainer* CreateSplitContainer(const std::string& name, wxWindow* first,
                                          wxWindow* second, unsigned anchor = ANCHOR_ALL,
                                          CPanel* parent = nullptr);
    CSplitContainer* CreateSplitContainer(const std::string& name, int firstId, int secondId,
                                          unsigned anchor = ANCHOR_ALL, CPanel* parent = nullptr);
    // Puts the named container's bar at `position` (client pixels) and moves
    // its controls.
    bool MoveSplitter(const std::string& containerName, int position);

    bool SetShowSplitterGrip(const std::string& containerName, bool show);
    bool SetShowResizeGrip(bool show);

    // Limits of a panel ("_root" is the window's client area).
    bool SetMinimumSize(const std::string& panelName, const wxSize& size);
    bool SetMaximumSize(const std::string& panelName, const wxSize& size);
    bool SetMinimumSize(wxWindow* control, const wxSize& size);
    bool SetMaximumSize(wxWindow* control, const wxSize& size);

    // Lays the window out for a client of width by height and moves the
    // controls; RefreshLayout does it for the current client size. Call one
    // of them once at the end of the window's initialisation.
    bool ResizeTo(int width, int height);
    bool RefreshLayout();
    // Moves the controls of the panel's subtree to their panels in one batch.
    void MoveControls(CPanel* panel);

    static wxRect ToWxRect(const resizer::ResizerRect& r) {
        return {r.left, r.top, r.Width(), r.Height()};
    }

private:
    void InvalidateRect(const resizer::ResizerRect& area) override;
    wxWindow* ControlById(int controlId) const;
    resizer::ResizerPoint ScrollPosition() const;
    void ApplyWindowLimits();
    void HandlePointer(wxMouseEvent& event, resizer::PointerAction action);
    void EndTracking();
    void LetGoOfMouse();
    static const std::vector<wxEventTypeTag<wxScrollWinEvent>>& ScrollEventTypes();
    bool IsOverOwnWindow(const wxPoint& clientPoint) const;

    void OnSize(wxSizeEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnDestroy(wxWindowDestroyEvent& event);

    wxWindow* window_ = nullptr;
    resizer::CWndResizerCore core_;
    wxCursor cursorBeforeTracking_;
    bool holdsCapture_ = false;
    // Expires when the window is let go, so that a deferred call made for
    // it does nothing afterwards.
    std::shared_ptr<int> alive_;
    // Controls registered by window, so that a control is found again even
    // when its id is not unique in the window.
    std::map<int, wxWeakRef<wxWindow>> controls_;
};

}  // namespace qr
