#pragma once
// A helper program started for one window test, waited for while the event
// loop runs, and killed and reaped at the end. Two forms: on Linux through
// the toolkit (native/helper_process_wx.cpp), on Windows as a child process
// of the tests' own (native/helper_process_msw.cpp), whose end the toolkit
// does not watch: the kill engine ends a process with the still-active
// exit code, which the toolkit's watcher takes for a process that runs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qr::test {

class HelperProcess {
public:
    explicit HelperProcess(const std::string& path) : HelperProcess(std::vector<std::string>{path}) {}
    // A program with its arguments (UTF-8 texts).
    explicit HelperProcess(const std::vector<std::string>& command);
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;
    ~HelperProcess();

    // 0 when nothing started.
    std::uint32_t pid() const;
    // Whether its end has been seen (it is reaped then).
    bool ended() const;

    // At most 5 s for the helper's "ready" line, which a helper that is
    // killed at once may have written just before its end.
    bool WaitReady();
    // At most 5 s for the end of the process to be noticed (and reaped).
    bool WaitEnded();
    void KillNow();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace qr::test
