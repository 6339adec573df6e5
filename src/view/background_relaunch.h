#pragma once
// Starts this program again elevated without holding up the thread that
// asks (the user-interface thread): the system's question (a password
// prompt that may stay open for minutes) is waited for on a thread of its
// own, and the result comes back to the asking thread through post.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop.h"

namespace qr {

class BackgroundRelaunch {
public:
    // Runs the function later on the asking thread; callable from any thread.
    using Post = std::function<void(std::function<void()>)>;
    using Done = std::function<void(platform::Status)>;

    // post must stay usable for as long as this object lives.
    BackgroundRelaunch(platform::Desktop& desktop, Post post) : desktop_(desktop), post_(std::move(post)) {}
    // A start still waiting is let go: its result is dropped, and the thread
    // ends by itself once the system answers.
    ~BackgroundRelaunch();
    BackgroundRelaunch(const BackgroundRelaunch&) = delete;
    BackgroundRelaunch& operator=(const BackgroundRelaunch&) = delete;

    // Starts the elevated program with the arguments; onDone gets the result
    // on the asking thread. False (nothing started) while one is waiting.
    bool Start(std::vector<std::string> arguments, Done onDone);
    bool Running() const { return running_; }

private:
    // What the thread and this object share: set once this object is gone.
    struct Shared {
        std::mutex mutex;
        bool abandoned = false;
    };

    void Ended(platform::Status started, const Done& onDone);

    platform::Desktop& desktop_;
    Post post_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::thread worker_;
    bool running_ = false;
};

// The output line for a start that failed, with the system's reason.
std::string RunAsAdminFailedText(const std::string& reason);

}  // namespace qr
