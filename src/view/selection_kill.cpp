#include "view/selection_kill.h"

#include <wx/utils.h>

#include "engine/process_engine.h"
#include "engine/process_tree.h"
#include "engine/tree_kill_confirmation.h"
#include "platform/process_links.h"
#include "ui/process_sort.h"
#include "view/list_selection.h"

namespace qr {

SelectionKill::SelectionKill(ProcessEngine& engine, ListSelection& selection, Post post,
                             KillOutcomeCallback onOutcome, Ended ended)
    : engine_(engine),
      selection_(selection),
      post_(std::move(post)),
      onOutcome_(std::move(onOutcome)),
      ended_(std::move(ended)) {}

SelectionKill::~SelectionKill() {
    if (kill_) {
        kill_.reset();
        wxEndBusyCursor();
    }
}

void SelectionKill::Start(bool withTree, KillConfirmation* ask) {
    const std::vector<SelectedRow> rows = selection_.SelectedTopDown();
    rowAfterKill_ = static_cast<int>(RowAfterKill(rows));
    killRows_ = selection_.SelectedProcesses();

    std::vector<KillTarget> targets = KillTargetsFrom(rows);
    if (withTree && !targets.empty()) {
        // The tree as it is now; the question names the lowest selected row.
        const auto links = platform::ReadProcessLinks();
        if (links) targets = ProcessTreeTargets(engine_, targets, *links);
        if (ask != nullptr) {
            const long root = rows.back().row;
            if (ask->ConfirmKillTree(static_cast<std::int32_t>(selection_.RowProcessId(root)),
                                     selection_.CellText(root, kNameColumn),
                                     static_cast<int>(targets.size())) != ConfirmResult::Ok) {
                killRows_.clear();
                return;
            }
            treeQuestions_ = std::make_unique<TreeKillConfirmation>(*ask);
            ask = treeQuestions_.get();
        }
    }
    wxBeginBusyCursor();
    kill_ = std::make_unique<BackgroundKill>(
        engine_, targets, ask, post_, onOutcome_,
        // The kill is let go once its own call has returned.
        [this](const std::vector<KillOutcome>&) { post_([this] { End(); }); });
    kill_->Start();
}

void SelectionKill::End() {
    kill_.reset();
    treeQuestions_.reset();
    wxEndBusyCursor();
    const std::vector<SelectedRow> asked = std::move(killRows_);
    killRows_.clear();
    ended_(rowAfterKill_, asked);
}

}  // namespace qr
