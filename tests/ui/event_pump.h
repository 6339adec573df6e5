#pragma once
// Running the window loop from a test: once, for a while, or until what the
// test waits for holds. A wait until something holds has a limit measured by
// the clock, so a loaded machine's slow passes do not stretch it.

#include <chrono>

#include <wx/app.h>
#include <wx/utils.h>

namespace qr::test {

// Runs what is due once: posted events, timers, the window system's input.
inline void Pump() {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
}

// Runs what is due a few times over, then the idle handlers (update-UI
// states, windows waiting to be deleted).
inline void PumpEvents() {
    for (int i = 0; i < 5; ++i) Pump();
    wxTheApp->ProcessIdle();
}

// Keeps the loop running for about this long, so timers fire and the window
// system catches up (a window shown, resized or drawn).
inline void PumpFor(std::chrono::milliseconds time) {
    for (auto step = time.count() / 10; step > 0; --step) {
        PumpEvents();
        wxMilliSleep(10);
    }
}

// Runs the loop until done() holds, at most limit; whether it came to hold.
template <typename Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        PumpEvents();
        wxMilliSleep(5);
    }
    return true;
}

}  // namespace qr::test
