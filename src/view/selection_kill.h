#pragma once
// The kill command over the selected rows (and, for a tree, every process
// they started): asks, kills beside the user-interface thread and hands
// every outcome over; at the end it tells where the selection goes.

#include <functional>
#include <memory>
#include <vector>

#include "engine/kill_outcome.h"
#include "view/background_kill.h"
#include "view/kill_selection.h"

namespace qr {

class KillConfirmation;
class ListSelection;
class ProcessEngine;

class SelectionKill {
public:
    using Post = BackgroundKill::Post;
    // The kill has ended: rowAfter is the row where the last selected
    // process stood; asked are the processes selected when it began.
    using Ended = std::function<void(int rowAfter, const std::vector<SelectedRow>& asked)>;

    SelectionKill(ProcessEngine& engine, ListSelection& selection, Post post, KillOutcomeCallback onOutcome,
                  Ended ended);
    // A kill still waiting ends its wait; what it posted is dropped.
    ~SelectionKill();

    // Kills every selected row's process; questions is null when nobody is
    // asked. Returns at once: the grace period passes beside this thread,
    // the questions come on it.
    void Start(bool withTree, KillConfirmation* questions);
    bool Running() const { return kill_ != nullptr; }

private:
    void End();

    ProcessEngine& engine_;
    ListSelection& selection_;
    Post post_;
    KillOutcomeCallback onOutcome_;
    Ended ended_;
    std::unique_ptr<BackgroundKill> kill_;
    int rowAfterKill_ = 0;
    // The processes the kill was asked for: when every one of them is still
    // listed after it (declined or refused), they stay selected.
    std::vector<SelectedRow> killRows_;
    // The questions of a tree's kill once the whole tree was confirmed.
    std::unique_ptr<KillConfirmation> treeQuestions_;
};

}  // namespace qr
