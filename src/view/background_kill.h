#pragma once
// A kill of many processes that never holds up the thread that starts it
// (the user-interface thread): the close requests go out there, the one
// grace period is waited for on a thread of its own, and the questions and
// terminations come back to the starting thread through post. Every outcome
// and, after the last, the end are handed over on the starting thread, in
// order.

#include <functional>
#include <thread>
#include <vector>

#include "engine/kill_batch.h"
#include "engine/kill_outcome.h"

namespace qr {

class ProcessEngine;

class BackgroundKill {
public:
    // Runs the function later on the starting thread; callable from any thread.
    using Post = std::function<void(std::function<void()>)>;
    using Done = std::function<void(const std::vector<KillOutcome>&)>;

    // confirmation may be null (nobody is asked). post must outlive this
    // object; what it was handed is dropped, not run, once this object is
    // gone (a window's queued calls go with the window). onDone may destroy
    // this object.
    BackgroundKill(ProcessEngine& engine, const std::vector<KillTarget>& targets, KillConfirmation* confirmation,
                   Post post, KillOutcomeCallback onOutcome, Done onDone);
    // Waits for the waiting thread (at most the grace period); survivors of
    // an unfinished kill stay as they are.
    ~BackgroundKill();
    BackgroundKill(const BackgroundKill&) = delete;
    BackgroundKill& operator=(const BackgroundKill&) = delete;

    // Asks every process to close and starts the wait; returns at once.
    void Start();
    // Started and onDone not yet called.
    bool Running() const { return running_; }

private:
    void Finish();

    KillConfirmation* confirmation_;
    Post post_;
    KillOutcomeCallback onOutcome_;
    Done onDone_;
    KillBatch batch_;
    std::thread waiter_;
    bool running_ = false;
};

}  // namespace qr
