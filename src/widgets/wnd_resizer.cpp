#include "widgets/wnd_resizer.h"

#include "widgets/resizer_window_lookup.h"
#include "widgets/resizer_wx_canvas.h"

#include <wx/dcclient.h>
#include <wx/event.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

namespace qr {

using resizer::ClientOriginWithin;
using resizer::FindDescendantById;
using resizer::IsDescendantOf;
using resizer::IsTransparentToPointer;
using resizer::ResizerPoint;
using resizer::ResizerRect;
using resizer::ResizerSize;

namespace {

// Size of the grip when the system names no scroll-bar arrow size (pixels).
constexpr int kFallbackGripSize = 16;

ResizerRect FromWxRect(const wxRect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

int MetricOr(wxSystemMetric metric, const wxWindow* window, int fallback) {
    const int value = wxSystemSettings::GetMetric(metric, window);
    return value > 0 ? value : fallback;
}

}  // namespace

CWndResizer::~CWndResizer() {
    DetachWindow();
}

bool CWndResizer::AttachWindow(wxWindow* window) {
    if (window == nullptr) return false;
    return AttachWindow(window, window->GetClientSize());
}

bool CWndResizer::AttachWindow(wxWindow* window, const wxSize& designClientSize) {
    if (window == nullptr || window_ != nullptr) return false;
    const ResizerSize grip{MetricOr(wxSYS_HSCROLL_ARROW_X, window, kFallbackGripSize),
                           MetricOr(wxSYS_VSCROLL_ARROW_Y, window, kFallbackGripSize)};
    if (!core_.Attach(this, {designClientSize.x, designClientSize.y}, grip)) return false;
    window_ = window;
    alive_ = std::make_shared<int>(0);
    // A top-level window without a sizer stretches a lone child over its
    // whole client on every size change unless it lays out by itself; with
    // auto layout and no sizer its own layout does nothing, and the resizer
    // places the children.
    if (window_->IsTopLevel() && window_->GetSizer() == nullptr) window_->SetAutoLayout(true);
    window_->Bind(wxEVT_SIZE, &CWndResizer::OnSize, this);
    window_->Bind(wxEVT_MOTION, &CWndResizer::OnMotion, this);
    window_->Bind(wxEVT_LEFT_DOWN, &CWndResizer::OnLeftDown, this);
    window_->Bind(wxEVT_LEFT_UP, &CWndResizer::OnLeftUp, this);
    window_->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CWndResizer::OnCaptureLost, this);
    window_->Bind(wxEVT_PAINT, &CWndResizer::OnPaint, this);
    for (auto type : ScrollEventTypes()) window_->Bind(type, &CWndResizer::OnScroll, this);
    window_->Bind(wxEVT_DESTROY, &CWndResizer::OnDestroy, this);
    return true;
}

void CWndResizer::DetachWindow() {
    if (window_ == nullptr) return;
    window_->Unbind(wxEVT_SIZE, &CWndResizer::OnSize, this);
    window_->Unbind(wxEVT_MOTION, &CWndResizer::OnMotion, this);
    window_->Unbind(wxEVT_LEFT_DOWN, &CWndResizer::OnLeftDown, this);
    window_->Unbind(wxEVT_LEFT_UP, &CWndResizer::OnLeftUp, this);
    window_->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &CWndResizer::OnCaptureLost, this);
    window_->Unbind(wxEVT_PAINT, &CWndResizer::OnPaint, this);
    for (auto type : ScrollEventTypes()) window_->Unbind(type, &CWndResizer::OnScroll, this);
    window_->Unbind(wxEVT_DESTROY, &CWndResizer::OnDestroy, this);
    EndTracking();
    alive_.reset();
    core_.Detach();
    controls_.clear();
    window_ = nullptr;
}

const std::vector<wxEventTypeTag<wxScrollWinEvent>>& CWndResizer::ScrollEventTypes() {
    static const std::vector<wxEventTypeTag<wxScrollWinEvent>> types{
        wxEVT_SCROLLWIN_TOP,      wxEVT_SCROLLWIN_BOTTOM,     wxEVT_SCROLLWIN_LINEUP,
        wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,     wxEVT_SCROLLWIN_PAGEDOWN,
        wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE};
    return types;
}

wxWindow* CWndResizer::ControlById(int controlId) const {
    if (window_ == nullptr) return nullptr;
    if (auto it = controls_.find(controlId); it != controls_.end() && it->second) {
        return it->second.get();
    }
    return FindDescendantById(window_, controlId);
}

CWndResizer::CPanel* CWndResizer::PanelForControl(int controlId) {
    if (window_ == nullptr) return nullptr;
    if (CPanel* known = core_.FindPanelByName(std::to_string(controlId))) return known;
    wxWindow* control = ControlById(controlId);
    if (control == nullptr) return nullptr;
    wxRect area = control->GetRect();
    area.Offset(ClientOriginWithin(control->GetParent(), window_));
    return core_.AddControlPanel(controlId, FromWxRect(area));
}

CWndResizer::CPanel* CWndResizer::PanelForControl(wxWindow* control) {
    if (window_ == nullptr || !IsDescendantOf(control, window_)) return nullptr;
    controls_[control->GetId()] = control;
    return PanelForControl(control->GetId());
}

bool CWndResizer::AnchorControl(int controlId, unsigned anchor) {
    CPanel* panel = PanelForControl(controlId);
    return panel != nullptr && panel->ApplyAnchor(anchor);
}

bool CWndResizer::SetAnchor(wxWindow* control, unsigned anchor) {
    CPanel* panel = PanelForControl(control);
    return panel != nullptr && panel->ApplyAnchor(anchor);
}

bool CWndResizer::SetAnchor(const std::string& panelName, unsigned anchor) {
    CPanel* panel = FindPanelByName(panelName);
    return panel != nullptr && panel->ApplyAnchor(anchor);
}

CWndResizer::CPanel* CWndResizer::CreatePanel(const std::string& name, const wxRect& rect,
                                              CPanel* parent) {
    if (window_ == nullptr || name.empty() || FindPanelByName(name) != nullptr) return nullptr;
    auto panel = std::make_unique<CPanel>(FromWxRect(rect));
    panel->name = name;
    return (parent ? parent : &Root())->Adopt(panel);
}

bool CWndResizer::InsertIntoPanel(const std::string& panelName, wxWindow* control) {
    CPanel* target = FindPanelByName(panelName);
    CPanel* panel = PanelForControl(control);
    if (target == nullptr || panel == nullptr || panel->Parent() == nullptr) return false;
    for (CPanel* p = target; p; p = p->Parent()) {
        if (p == panel) return false;  // into itself or its own subtree
    }
    CPanel* former = panel->Parent();
    const auto& siblings = former->Children();
    std::size_t index = 0;
    while (index < siblings.size() && siblings[index].get() != panel) ++index;
    const resizer::EdgeOffsets offsets = panel->edgeOffsets;
    std::unique_ptr<CPanel> owned = former->DetachChild(panel);
    if (!owned) return false;
    if (target->InsertChild(owned)) return true;
    former->RestoreChild(owned, index, offsets);
    return false;
}

std::unique_ptr<CWndResizer::CSplitContainer> CWndResizer::JoinWithSplitter(CPanel* first,
                                                                            CPanel* second) {
    return core_.JoinWithSplitter(first, second);
}

CWndResizer::CSplitContainer* CWndResizer::CreateSplitContainer(const std::string& name,
                                                                int firstId, int secondId,
                                                                unsigned anchor,
                                                                CPanel* parent) {
    if (window_ == nullptr || name.empty() || FindPanelByName(name) != nullptr) return nullptr;
    // A split container takes no further children, so it cannot be the parent.
    if (dynamic_cast<CSplitContainer*>(parent) != nullptr) return nullptr;
    CPanel* first = PanelForControl(firstId);
    CPanel* second = PanelForControl(secondId);
    auto container = core_.JoinWithSplitter(first, second);
    if (!container) return nullptr;
    container->name = name;
    container->ApplyAnchor(anchor);
    return (parent ? parent : &Root())->Adopt(container);
}

CWndResizer::CSplitContainer* CWndResizer::CreateSplitContainer(const std::string& name,
                                                                wxWindow* first,
                                                                wxWindow* second,
                                                                unsigned anchor,
                                                                CPanel* parent) {
    if (PanelForControl(first) == nullptr || PanelForControl(second) == nullptr) return nullptr;
    return CreateSplitContainer(name, first->GetId(), second->GetId(), anchor, parent);
}

bool CWndResizer::MoveSplitter(const std::string& containerName, int position) {
    auto* container = dynamic_cast<CSplitContainer*>(FindPanelByName(containerName));
    if (container == nullptr) return false;
    container->MoveSplitter(position);
    MoveControls(container);
    return true;
}

bool CWndResizer::SetShowSplitterGrip(const std::string& containerName, bool show) {
    auto* container = dynamic_cast<CSplitContainer*>(FindPanelByName(containerName));
    if (container == nullptr || container->splitter == nullptr) return false;
    container->splitter->gripper->visible = show;
    InvalidateRect(container->splitter->gripper->rect);
    return true;
}

bool CWndResizer::SetShowResizeGrip(bool show) {
    CGripperPanel* grip = core_.ResizeGrip();
    if (grip == nullptr) return false;
    grip->visible = show;
    InvalidateRect(grip->rect);
    return true;
}

bool CWndResizer::SetMinimumSize(const std::string& panelName, const wxSize& size) {
    CPanel* panel = FindPanelByName(panelName);
    if (panel == nullptr || !panel->LimitMinSize(size.x, size.y)) return false;
    if (panel == &Root()) ApplyWindowLimits();
    return true;
}

bool CWndResizer::SetMaximumSize(const std::string& panelName, const wxSize& size) {
    CPanel* panel = FindPanelByName(panelName);
    if (panel == nullptr || !panel->LimitMaxSize(size.x, size.y)) return false;
    if (panel == &Root()) ApplyWindowLimits();
    return true;
}

bool CWndResizer::SetMinimumSize(wxWindow* control, const wxSize& size) {
    CPanel* panel = PanelForControl(control);
    return panel != nullptr && panel->LimitMinSize(size.x, size.y);
}

bool CWndResizer::SetMaximumSize(wxWindow* control, const wxSize& size) {
    CPanel* panel = PanelForControl(control);
    return panel != nullptr && panel->LimitMaxSize(size.x, size.y);
}

// The window system keeps a top-level window's edges within the root's
// limits while the user drags them; a child window is sized by its parent.
void CWndResizer::ApplyWindowLimits() {
    if (window_ == nullptr || !window_->IsTopLevel()) return;
    const CPanel& root = Root();
    window_->SetMinClientSize(wxSize(root.minSize.width, root.minSize.height));
    if (root.maxSize.width < resizer::kDefaultMaxSize ||
        root.maxSize.height < resizer::kDefaultMaxSize) {
        window_->SetMaxClientSize(wxSize(root.maxSize.width, root.maxSize.height));
    }
}

ResizerPoint CWndResizer::ScrollPosition() const {
    const auto* scroller = dynamic_cast<const wxScrollHelperBase*>(window_);
    if (scroller == nullptr) return {};
    int x = 0;
    int y = 0;
    int unitX = 0;
    int unitY = 0;
    scroller->GetViewStart(&x, &y);
    scroller->GetScrollPixelsPerUnit(&unitX, &unitY);
    return {x * unitX, y * unitY};
}

bool CWndResizer::ResizeTo(int width, int height) {
    if (window_ == nullptr) return false;
    core_.LayoutTo(width, height, ScrollPosition());
    MoveControls(&Root());
    return true;
}

bool CWndResizer::RefreshLayout() {
    if (window_ == nullptr) return false;
    ApplyWindowLimits();
    const wxSize client = window_->GetClientSize();
    return ResizeTo(client.x, client.y);
}

void CWndResizer::MoveControls(CPanel* panel) {
    if (window_ == nullptr || panel == nullptr) return;
    const auto panels = resizer::CWndResizerCore::UIPanelsOf(panel);
    if (panels.empty()) return;
    // One batch: nothing is redrawn until every control stands in its place.
    window_->Freeze();
    for (const CUIPanel* p : panels) {
        wxWindow* control = ControlById(p->controlId);
        if (control == nullptr) continue;
        wxRect area = ToWxRect(p->rect);
        area.Offset(-ClientOriginWithin(control->GetParent(), window_));
        if (control->GetRect() != area) control->SetSize(area);
    }
    window_->Thaw();
    InvalidateRect(panel->rect);
}

void CWndResizer::InvalidateRect(const ResizerRect& area) {
    if (window_ != nullptr && !area.IsEmpty()) window_->RefreshRect(ToWxRect(area), false);
}

bool CWndResizer::IsOverOwnWindow(const wxPoint& clientPoint) const {
    if (!wxRect(window_->GetClientSize()).Contains(clientPoint)) return false;
    for (const wxWindow* child : window_->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || IsTransparentToPointer(child)) continue;
        if (child->GetRect().Contains(clientPoint)) return false;
    }
    return true;
}

void CWndResizer::EndTracking() {
    core_.Tracker().Reset();
    LetGoOfMouse();
}

void CWndResizer::LetGoOfMouse() {
    if (!holdsCapture_) return;
    holdsCapture_ = false;
    if (window_->HasCapture()) window_->ReleaseMouse();
    window_->SetCursor(cursorBeforeTracking_);
}

void CWndResizer::HandlePointer(wxMouseEvent& event, resizer::PointerAction action) {
    event.Skip();
    const wxPoint at = event.GetPosition();
    const resizer::TrackerResponse r = core_.Tracker().OnPointer(
        Root(), action, {at.x, at.y}, event.LeftIsDown(), IsOverOwnWindow(at));
    if (r.releaseMouse) LetGoOfMouse();
    if (r.captureMouse) {
        cursorBeforeTracking_ = window_->GetCursor();
        window_->SetCursor(wxCursor(r.cursorOrientation == resizer::SPLIT_SIDE_BY_SIDE
                                        ? wxCURSOR_SIZEWE
                                        : wxCURSOR_SIZENS));
        if (!window_->HasCapture()) window_->CaptureMouse();
        holdsCapture_ = true;
    }
    if (r.moved != nullptr) MoveControls(r.moved);
}

void CWndResizer::OnMotion(wxMouseEvent& event) {
    HandlePointer(event, resizer::PointerAction::Move);
}

void CWndResizer::OnLeftDown(wxMouseEvent& event) {
    HandlePointer(event, resizer::PointerAction::LeftDown);
}

void CWndResizer::OnLeftUp(wxMouseEvent& event) {
    HandlePointer(event, resizer::PointerAction::LeftUp);
}

void CWndResizer::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // The capture is gone already; only the state and the cursor remain.
    core_.Tracker().Reset();
    if (holdsCapture_) {
        holdsCapture_ = false;
        window_->SetCursor(cursorBeforeTracking_);
    }
}

void CWndResizer::OnSize(wxSizeEvent& event) {
    const wxSize client = window_->GetClientSize();
    ResizeTo(client.x, client.y);
    event.Skip();  // the window's own size handlers still run
}

void CWndResizer::OnPaint(wxPaintEvent& event) {
    event.Skip();
    const auto visuals = core_.VisiblePanels();
    if (visuals.empty()) return;
    wxPaintDC dc(window_);
    resizer::WxResizerCanvas canvas(dc);
    for (const CVisualPanel* p : visuals) p->Paint(canvas);
}

void CWndResizer::OnScroll(wxScrollWinEvent& event) {
    event.Skip();
    // The window scrolls its controls itself, after this handler; the panels
    // follow once it has, so that hit tests match what is shown.
    std::weak_ptr<int> alive = alive_;
    window_->CallAfter([this, alive] {
        if (alive.expired() || window_ == nullptr) return;
        const wxSize client = window_->GetClientSize();
        core_.LayoutTo(client.x, client.y, ScrollPosition());
    });
}

void CWndResizer::OnDestroy(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() == window_) DetachWindow();
}

}  // namespace qr
