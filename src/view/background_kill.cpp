#include "view/background_kill.h"

namespace qr {

BackgroundKill::BackgroundKill(ProcessEngine& engine, const std::vector<KillTarget>& targets,
                               KillConfirmation* confirmation, Post post, KillOutcomeCallback onOutcome, Done onDone)
    : confirmation_(confirmation),
      post_(std::move(post)),
      onOutcome_(std::move(onOutcome)),
      onDone_(std::move(onDone)),
      // Outcomes are settled on either thread; each goes through post, so
      // the starting thread gets them all in order, also those it settled.
      batch_(engine, targets, [this](const KillOutcome& outcome) {
          post_([this, outcome] {
              if (onOutcome_) onOutcome_(outcome);
          });
      }) {}

BackgroundKill::~BackgroundKill() {
    if (waiter_.joinable()) waiter_.join();
}

void BackgroundKill::Start() {
    if (running_ || waiter_.joinable()) return;
    running_ = true;
    batch_.ConfirmCriticalFirst(confirmation_);
    batch_.RequestClose();
    waiter_ = std::thread([this] {
        batch_.WaitForExit();
        post_([this] { Finish(); });
    });
}

void BackgroundKill::Finish() {
    // The waiting thread has posted its last; joining here takes no time
    // and makes everything it wrote visible.
    if (waiter_.joinable()) waiter_.join();
    batch_.TerminateSurvivors(confirmation_);
    // After the outcomes just posted, so the end comes last.
    post_([this] {
        running_ = false;
        // Copied first: onDone may destroy this object.
        const Done done = onDone_;
        const std::vector<KillOutcome> outcomes = batch_.Outcomes();
        if (done) done(outcomes);
    });
}

}  // namespace qr
