#include "platform/linux/process_control.h"

#include <poll.h>
#include <sys/resource.h>

#include <cerrno>

#include "platform/linux/process_error.h"
#include "platform/linux/processes.h"
#include "platform/linux/x11_close_request.h"

namespace qr::platform::linux_impl {

void requestCloseBatch(const std::vector<LinuxProcessHandle*>& handles, XConnector& connector) {
    std::vector<std::uint32_t> ids;
    ids.reserve(handles.size());
    for (const LinuxProcessHandle* handle : handles) ids.push_back(handle->id());
    const std::vector<bool> asked = requestWindowsCloseX11(ids, connector);
    for (std::size_t i = 0; i < handles.size(); ++i)
        if (!asked[i]) handles[i]->sendCloseSignal();
}

std::vector<bool> waitForExitBatch(const std::vector<LinuxProcessHandle*>& handles, std::chrono::milliseconds limit,
                                   const ExitNotice& onExit) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limit;
    std::vector<bool> exited(handles.size(), false);
    std::vector<pollfd> waiting;
    std::vector<std::size_t> index;  // waiting[k] watches handles[index[k]]
    for (std::size_t i = 0; i < handles.size(); ++i) {
        waiting.push_back({handles[i]->pidFd(), POLLIN, 0});
        index.push_back(i);
    }
    while (!waiting.empty()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        const int ready = poll(waiting.data(), waiting.size(), static_cast<int>(std::max<long long>(0, left.count())));
        if (ready < 0 && errno != EINTR) break;
        // Keep watching only those that have not ended.
        std::size_t kept = 0;
        for (std::size_t k = 0; k < waiting.size(); ++k) {
            if (ready > 0 && waiting[k].revents != 0) {
                exited[index[k]] = (waiting[k].revents & (POLLIN | POLLHUP)) != 0;
                if (exited[index[k]] && onExit) onExit(index[k]);
                continue;
            }
            waiting[kept] = waiting[k];
            index[kept++] = index[k];
        }
        waiting.resize(kept);
        index.resize(kept);
        if (ready == 0 && Clock::now() >= deadline) break;
    }
    return exited;
}

namespace {

// A batch kill holds a pidfd for every process it kills, which can be more
// than the customary soft limit of 1024 open files; the hard limit is what
// the system grants this program.
void allowAllOpenFiles() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= files.rlim_max) return;
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
}

class LinuxProcessBatch final : public ProcessBatch {
public:
    explicit LinuxProcessBatch(ProcessContext& context) : context_(context) {}

    ProcessResult<ControlledProcess*> add(std::uint32_t id, std::uint64_t expectedStartTime) override {
        auto opened = openLinuxProcess(id, context_, true);
        if (!opened) return ProcessResult<ControlledProcess*>::Failure(opened.error());
        if (expectedStartTime != 0 && (*opened)->startTime() != expectedStartTime)
            return ProcessResult<ControlledProcess*>::Failure(processError(ESRCH));
        members_.push_back(std::move(*opened));
        return static_cast<ControlledProcess*>(members_.back().get());
    }

    void requestCloseAll() override {
        if (const auto live = liveMembers(); !live.empty()) requestCloseBatch(live, context_.display);
    }

    std::vector<bool> waitForAllExit(std::chrono::milliseconds limit, const ExitNotice& onExit) override {
        return waitForExitBatch(liveMembers(), limit, onExit);
    }

    void release(ControlledProcess* member) override {
        for (auto& kept : members_)
            if (kept && static_cast<ControlledProcess*>(kept.get()) == member) kept.reset();
    }

private:
    std::vector<LinuxProcessHandle*> liveMembers() const {
        std::vector<LinuxProcessHandle*> live;
        for (const auto& kept : members_)
            if (kept) live.push_back(kept.get());
        return live;
    }

    ProcessContext& context_;
    std::vector<std::unique_ptr<LinuxProcessHandle>> members_;  // null once released
};

}  // namespace

LinuxProcessControl::LinuxProcessControl(ProcessContext& context) : context_(context) { allowAllOpenFiles(); }

ProcessResult<ControlledProcessPtr> LinuxProcessControl::openForControl(std::uint32_t id) {
    auto opened = openLinuxProcess(id, context_, true);
    if (!opened) return ProcessResult<ControlledProcessPtr>::Failure(opened.error());
    return ControlledProcessPtr(std::move(*opened));
}

std::unique_ptr<ProcessBatch> LinuxProcessControl::newBatch() { return std::make_unique<LinuxProcessBatch>(context_); }

void LinuxProcessControl::requestWindowsClose(std::uint32_t id) { requestWindowsCloseX11({id}, context_.display); }

}  // namespace qr::platform::linux_impl
