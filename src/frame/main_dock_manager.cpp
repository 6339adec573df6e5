#include "frame/main_dock_manager.h"

#include <algorithm>

#include <wx/aui/dockart.h>

namespace qr {

int FitBottomDockHeight(int available, int viewHeight, int wanted, int dockMinimum, int sash) {
    const int room = available - viewHeight - sash;
    return std::max(dockMinimum, std::min(wanted, room));
}

const wxAuiDockInfo* MainDockManager::BottomDock() const {
    for (std::size_t i = 0; i < m_docks.GetCount(); ++i) {
        const wxAuiDockInfo& dock = m_docks.Item(i);
        if (dock.dock_direction == wxAUI_DOCK_BOTTOM && !dock.panes.IsEmpty() && !dock.toolbar) return &dock;
    }
    return nullptr;
}

wxAuiDockInfo* MainDockManager::BottomDock() {
    return const_cast<wxAuiDockInfo*>(static_cast<const MainDockManager*>(this)->BottomDock());
}

int MainDockManager::BottomDockHeight() const {
    const wxAuiDockInfo* dock = BottomDock();
    return dock == nullptr ? 0 : dock->size;
}

int MainDockManager::BottomDockMinimum() const {
    // As the last layout measured it: the panes' minimum with their
    // captions and borders.
    const wxAuiDockInfo* dock = BottomDock();
    return dock == nullptr ? 0 : dock->min_size;
}

bool MainDockManager::FitBottomDock(int viewHeight) {
    wxAuiDockInfo* dock = BottomDock();
    if (dock == nullptr || dock->size <= 0 || GetManagedWindow() == nullptr) return false;
    bool shown = false;
    for (std::size_t i = 0; i < dock->panes.GetCount(); ++i) shown = shown || dock->panes.Item(i)->IsShown();
    if (!shown) return false;
    // A height other than the one given last came from the user's drag
    // (or the first layout): that is the height wanted from now on.
    if (dock->size != applied_) wanted_ = dock->size;
    const int sash = m_art->GetMetric(wxAUI_DOCKART_SASH_SIZE);
    const int available = GetManagedWindow()->GetClientSize().y;
    const int height = FitBottomDockHeight(available, viewHeight, wanted_, BottomDockMinimum(), sash);
    applied_ = height;
    if (dock->size == height) return false;
    dock->size = height;
    return true;
}

}  // namespace qr
