// The Windows form of the window tests' helper processes: the tests' own
// child process, looked at between passes of the event loop.
#include <chrono>

#include "child_process.h"
#include "ui/event_pump.h"
#include "ui/helper_process.h"

namespace qr::test {

struct HelperProcess::State {
    std::unique_ptr<ChildProcess> child;
    bool ended = false;

    // Whether it has ended; an ended child is reaped (its handle closed).
    bool SeenEnded() {
        if (!ended && child->started() && !child->Running()) ended = child->WaitForExit(std::chrono::seconds(2)).has_value();
        return ended;
    }
};

HelperProcess::HelperProcess(const std::vector<std::string>& command) : state_(std::make_unique<State>()) {
    const std::vector<std::string> arguments(command.begin() + 1, command.end());
    state_->child = std::make_unique<ChildProcess>(command.front(), arguments);
}

// The child process ends (TerminateProcess) and is waited for when it goes.
HelperProcess::~HelperProcess() = default;

std::uint32_t HelperProcess::pid() const { return state_->child->started() ? state_->child->pid() : 0; }

bool HelperProcess::ended() const { return state_->SeenEnded(); }

bool HelperProcess::WaitReady() {
    State& s = *state_;
    if (!s.child->started()) return false;
    const auto readyRead = [&s] { return s.child->out.find("ready\n") != std::string::npos; };
    PumpUntil([&] { return s.child->WaitForLine("ready", std::chrono::milliseconds(10)) || s.SeenEnded(); },
              std::chrono::seconds(5));
    return readyRead();
}

bool HelperProcess::WaitEnded() {
    return PumpUntil([this] { return state_->SeenEnded(); }, std::chrono::seconds(5));
}

void HelperProcess::KillNow() {
    if (!state_->SeenEnded()) state_->child->Kill();
    WaitEnded();
}

}  // namespace qr::test
