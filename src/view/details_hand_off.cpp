#include "view/details_hand_off.h"

#include "details/details_page.h"
#include "engine/process_engine.h"
#include "platform/details_readers.h"
#include "ui/process_list_ctrl.h"
#include "ui/process_sort.h"
#include "view/ext_tab_ctrl.h"
#include "view/list_selection.h"

namespace qr {

DetailsHandOff::DetailsHandOff(Post post, ProcessListCtrl& list, ListSelection& selection, CExtTabCtrl& tabs,
                               ProcessEngine& engine, platform::DetailsReaders& readers)
    : post_(std::move(post)), list_(list), selection_(selection), tabs_(tabs), engine_(engine), readers_(readers) {}

void DetailsHandOff::Request() {
    if (pending_) return;
    pending_ = true;
    post_([this] {
        pending_ = false;
        Update();
    });
}

void DetailsHandOff::Update() {
    if (!pagesShown_) {
        tabs_.SetActiveTab(kProcessDataTab);
        pagesShown_ = true;
    }
    if (list_.GetSelectedItemCount() < 2) {
        const long first = list_.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        ShowFor(first < 0 ? 0 : static_cast<int>(first));
        return;
    }
    if (DetailsPage* page = tabs_.GetDetailsPage(tabs_.GetCurrentTab()))
        page->DisplayProcess(DetailsSelection(MULTIPLE_SELECTION));
}

void DetailsHandOff::ShowFor(int row) {
    int position = -1;
    bool serviceHost = false;
    if (row >= 0 && row < list_.GetItemCount()) {
        const std::uint32_t id = selection_.RowProcessId(row);
        position = engine_.FindEntry(id);
        serviceHost = readers_.isServiceHost(id, selection_.CellText(row, kNameColumn));
    }
    ApplyServiceHostRule(tabs_, serviceHost);
    DetailsPage* page = tabs_.GetDetailsPage(tabs_.GetCurrentTab());
    if (page == nullptr) return;
    page->DisplayProcess(position < 0 ? DetailsSelection() : DetailsSelection(engine_.table()[position]));
}

void DetailsHandOff::ShowTab(int tab) {
    tabs_.SetActiveTab(tab);
    Update();
}

}  // namespace qr
