#include "engine/kill_notice_limiter.h"

namespace qr {

KillNotice KillNoticeLimiter::Shown(const std::string& name, NameState& state, Time now) {
    state.lastShown = now;
    state.pending = false;
    return {name, state.count};
}

std::optional<KillNotice> KillNoticeLimiter::Stopped(const std::string& name, Time now) {
    auto [at, first] = names_.try_emplace(name);
    NameState& state = at->second;
    state.count += 1;
    if (first || now - state.lastShown >= interval_) return Shown(name, state, now);
    state.pending = true;
    return std::nullopt;
}

std::vector<KillNotice> KillNoticeLimiter::Due(Time now) {
    std::vector<KillNotice> due;
    for (auto& [name, state] : names_)
        if (state.pending && now - state.lastShown >= interval_) due.push_back(Shown(name, state, now));
    return due;
}

std::vector<KillNotice> KillNoticeLimiter::TakePending() {
    std::vector<KillNotice> pending;
    for (auto& [name, state] : names_)
        if (state.pending) pending.push_back(Shown(name, state, state.lastShown));
    return pending;
}

}  // namespace qr
