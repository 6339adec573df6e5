#pragma once
// How often the live list refreshes itself: the interval in milliseconds
// (0: paused), kept in the settings, and the timer that keeps to it. Space
// pauses and resumes, going back to the last interval that ran.

#include <cstdint>
#include <functional>

#include "view/callback_timer.h"
#include "view/live_process_list.h"

namespace qr {

class SettingsStore;

class UpdateSpeed {
public:
    // settings gives where the interval is kept, null where it is not (the
    // list then keeps still until asked); tick is one timed refresh.
    UpdateSpeed(std::function<SettingsStore*()> settings, std::function<void()> tick);

    // Takes the kept interval and starts the timer at it.
    void Load();
    void Set(std::uint32_t milliseconds);
    void TogglePause() { Set(milliseconds_ == 0 ? resumeMs_ : 0); }
    std::uint32_t Interval() const { return milliseconds_; }
    void Stop() { timer_.Stop(); }

private:
    void Restart();

    std::function<SettingsStore*()> settings_;
    CallbackTimer timer_;
    std::uint32_t milliseconds_ = 0;
    std::uint32_t resumeMs_ = kDefaultRefreshMs;  // what Space goes back to
};

}  // namespace qr
