#pragma once
// The view's one-shot refresh 50 ms from now: the first one after the
// window is set up, and the one after scanning stops.

#include <functional>

#include "view/callback_timer.h"

namespace qr {

class DelayedRefresh {
public:
    explicit DelayedRefresh(std::function<void()> refresh)
        : refresh_(std::move(refresh)), timer_([this] { Expired(); }) {}

    // Refreshes 50 ms from now, or at once when no timer can be started.
    void Schedule() {
        pending_ = true;
        if (!timer_.StartOnce(kDelayMs)) {
            pending_ = false;
            refresh_();
        }
    }
    void Stop() { timer_.Stop(); }
    // A refresh is scheduled and has not come yet.
    bool Pending() const { return pending_; }

private:
    static constexpr int kDelayMs = 50;

    void Expired() {
        timer_.Stop();
        pending_ = false;
        refresh_();
    }

    std::function<void()> refresh_;
    CallbackTimer timer_;
    bool pending_ = false;
};

}  // namespace qr
