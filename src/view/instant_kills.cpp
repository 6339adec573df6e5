#include "view/instant_kills.h"

#include <iterator>

namespace qr {

InstantKills::InstantKills(ProcessEngine& engine, BackgroundKill::Post post, KillOutcomeCallback onOutcome)
    : engine_(engine), post_(std::move(post)), onOutcome_(std::move(onOutcome)) {}

InstantKills::~InstantKills() = default;

void InstantKills::Start(const std::vector<KillTarget>& targets, std::function<void()> ended) {
    kills_.push_back(nullptr);
    const auto at = std::prev(kills_.end());
    *at = std::make_unique<BackgroundKill>(
        engine_, targets, nullptr, post_, onOutcome_,
        // The kill is let go once its own call has returned.
        [this, at, ended](const std::vector<KillOutcome>&) {
            post_([this, at, ended] {
                kills_.erase(at);
                ended();
            });
        });
    (*at)->Start();
}

}  // namespace qr
