#pragma once
// Many helper processes at once, for the tests that need hundreds or more:
// all write their "ready" line into one shared pipe (so the test holds two
// descriptors, not two per process), and all are killed and reaped when the
// crowd goes. A POSIX and a Windows form (process_crowd_posix.cpp,
// process_crowd_windows.cpp).

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"

namespace qr::test {

class ProcessCrowd {
public:
    ProcessCrowd();
    ~ProcessCrowd();
    ProcessCrowd(const ProcessCrowd&) = delete;
    ProcessCrowd& operator=(const ProcessCrowd&) = delete;

    // Starts count instances of program; false when one could not start.
    bool Start(const std::string& program, int count, const std::vector<std::string>& args = {});

    // Waits until every process started so far has said "ready", at most limit.
    bool WaitAllReady(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (readyLines_ < pids_.size())
            if (!ReadReadyLines(end)) return false;
        return true;
    }

    // Reaps every process that has ended; the count of those still running.
    std::size_t Running();
    // Waits at most limit for every process to end; true when all have.
    bool WaitAllEnded(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (Running() > 0) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    const std::vector<std::uint32_t>& pids() const { return pids_; }
    // Why the last Start stopped short (the system's error code), for a
    // test's failure message.
    const std::string& startError() const { return startError_; }
    // How the processes reaped by Running ended, in the order seen.
    const std::vector<ExitStatus>& endStatuses() const { return ended_; }

    struct State;

private:
    // Counts the ready lines that came before deadline; false when the pipe
    // gave nothing.
    bool ReadReadyLines(std::chrono::steady_clock::time_point deadline);

    std::unique_ptr<State> state_;
    std::vector<std::uint32_t> pids_;
    std::vector<bool> reaped_;
    std::vector<ExitStatus> ended_;
    std::size_t readyLines_ = 0;
    std::string startError_;
};

}  // namespace qr::test
