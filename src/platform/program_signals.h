#pragma once
// The program signals role: how the system asks the program to end, and
// what a write to a reader that went away does.

#include <chrono>
#include <memory>

namespace qr::platform {

// Requests to end the program from outside (SIGTERM and SIGINT on Linux;
// Ctrl+C, Ctrl+Break and the console's close on Windows), watched while
// this object lives; the system's own handling comes back after it.
class StopRequests {
public:
    virtual ~StopRequests() = default;
    // Waits at most limit; true when an end has been requested (from then
    // on at once, every time).
    virtual bool WaitFor(std::chrono::milliseconds limit) = 0;
    // From now on also watches for a request to read the settings again
    // rather than to end (SIGHUP on Linux, as service managers reload
    // daemons); false where the system has none. A reload request makes
    // WaitFor return false at once until it is taken.
    virtual bool WatchReloadRequests() { return false; }
    // True once for the reload requests that came since the last call.
    virtual bool TakeReloadRequest() { return false; }
};

// Stop requests for systems that have none to watch: the wait only lets
// the time pass.
std::unique_ptr<StopRequests> NoStopRequests();

class ProgramSignals {
public:
    virtual ~ProgramSignals() = default;

    // Writing to a closed pipe or socket fails with an error instead of
    // ending the program, so that a reader that goes away (the program's
    // output piped into head) stops the printing, not the work. Called once
    // at start.
    virtual void ignoreBrokenPipe() = 0;
    // Starts watching the requests to end the program.
    virtual std::unique_ptr<StopRequests> watchStopRequests() = 0;
    // The same for a run that shows no window: on Windows a hidden window
    // of its own then takes the close and session-end messages that a
    // shown window would.
    virtual std::unique_ptr<StopRequests> watchStopRequestsWithoutWindow() = 0;
};

}  // namespace qr::platform
