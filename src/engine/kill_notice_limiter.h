#pragma once
// How often the desktop is told that scanning stopped a program: at once
// for the first stop of a name, then at most once a minute per name. Stops
// in between are counted and told with the next notice of that name, which
// is due as soon as the minute has passed, whether or not the name is
// stopped again. Plain bookkeeping over a clock the caller reads.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qr {

struct KillNotice {
    std::string name;
    int count = 0;  // stops of the name since scanning started
    bool operator==(const KillNotice&) const = default;
};

class KillNoticeLimiter {
public:
    using Time = std::chrono::steady_clock::duration;

    explicit KillNoticeLimiter(Time interval = std::chrono::minutes(1)) : interval_(interval) {}

    // A stop of name at now: the notice to show now, or nothing when the
    // last one of that name is not yet interval old.
    std::optional<KillNotice> Stopped(const std::string& name, Time now);
    // The counted stops whose names may be told again at now.
    std::vector<KillNotice> Due(Time now);
    // Every counted stop not told yet, whatever the time (scanning ends).
    std::vector<KillNotice> TakePending();
    // Forgets every name (scanning starts again).
    void Clear() { names_.clear(); }

private:
    struct NameState {
        int count = 0;
        Time lastShown{};
        bool pending = false;
    };
    KillNotice Shown(const std::string& name, NameState& state, Time now);

    Time interval_;
    std::map<std::string, NameState> names_;
};

}  // namespace qr
