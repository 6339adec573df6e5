#include "view/background_relaunch.h"

namespace qr {

BackgroundRelaunch::~BackgroundRelaunch() {
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->abandoned = true;
    }
    // Joining could wait as long as the system's question stays open.
    if (worker_.joinable()) worker_.detach();
}

bool BackgroundRelaunch::Start(std::vector<std::string> arguments, Done onDone) {
    if (running_) return false;
    if (worker_.joinable()) worker_.join();  // the previous one has posted its end
    running_ = true;
    worker_ = std::thread([this, shared = shared_, arguments = std::move(arguments), onDone = std::move(onDone)] {
        const platform::Status started = desktop_.relaunchElevated(arguments);
        std::lock_guard<std::mutex> lock(shared->mutex);
        // Gone: this object, its platform reference and post may be too.
        if (shared->abandoned) return;
        post_([this, started, onDone] { Ended(started, onDone); });
    });
    return true;
}

void BackgroundRelaunch::Ended(platform::Status started, const Done& onDone) {
    running_ = false;
    if (onDone) onDone(started);
}

std::string RunAsAdminFailedText(const std::string& reason) {
    // A system's text may end in a line break, which has no place in a line.
    const std::size_t end = reason.find_last_not_of("\r\n ");
    const std::string trimmed = end == std::string::npos ? std::string() : reason.substr(0, end + 1);
    return "Unable to Run Velmor Quietreaper as Admin - Reason: " + trimmed;
}

}  // namespace qr
