#include "platform/linux/process_connector.h"

#include <errno.h>
#include <linux/cn_proc.h>
#include <linux/connector.h>
#include <linux/netlink.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/linux/process_error.h"

namespace qr::platform::linux_impl {
namespace {

// Room for the kernel's messages while the reader is busy: every fork, exec
// and exit of the machine is one message, and a burst that fills the
// socket's buffer loses events (an overrun).
constexpr int kReceiveBufferBytes = 8 * 1024 * 1024;

class ProcessConnector final : public ProcessEvents {
public:
    ProcessConnector(int fd, int wake) : fd_(fd), wake_(wake) {}
    ~ProcessConnector() override {
        close(wake_);
        close(fd_);
    }

    ProcessResult<std::vector<ProcessEvent>> Wait(std::chrono::milliseconds limit) override {
        using R = ProcessResult<std::vector<ProcessEvent>>;
        // What came while the subscription was tried goes first, at once.
        std::vector<ProcessEvent> events = std::move(pending_);
        pending_.clear();
        if (!events.empty()) limit = std::chrono::milliseconds(0);
        pollfd ready[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
        const int waited = poll(ready, 2, static_cast<int>(limit.count()));
        if (waited < 0) return errno == EINTR ? R(std::move(events)) : R::Failure(processError(errno));
        if (ready[1].revents != 0) {
            std::uint64_t count = 0;
            static_cast<void>(read(wake_, &count, sizeof count));
        }
        // An overrun shows as an error on the socket (POLLERR), read by recv.
        if (ready[0].revents == 0) return events;
        if (const int failed = ReadAvailable(events); failed != 0) return R::Failure(processError(failed));
        return events;
    }

    // Waits at most limit for the exec of the given process; what else
    // comes meanwhile is kept for the first Wait. False also when the
    // events can no longer be read.
    bool SeesExecOf(pid_t probe, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
            pollfd ready{fd_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
            const int waited = poll(&ready, 1, static_cast<int>(left) + 1);
            if (waited < 0 && errno != EINTR) return false;
            if (waited <= 0) continue;
            if (ReadAvailable(pending_) != 0) return false;
            const auto isProbe = [probe](const ProcessEvent& event) {
                return event.kind == ProcessEvent::Kind::Exec && event.processId == static_cast<std::uint32_t>(probe);
            };
            const auto seen = std::remove_if(pending_.begin(), pending_.end(), isProbe);
            if (seen != pending_.end()) {
                pending_.erase(seen, pending_.end());
                return true;
            }
        }
        return false;
    }

    void Interrupt() override {
        const std::uint64_t one = 1;
        static_cast<void>(write(wake_, &one, sizeof one));
    }

private:
    // Everything that is there, without waiting; 0 or the errno that ends
    // the reading.
    int ReadAvailable(std::vector<ProcessEvent>& events) {
        for (;;) {
            const ssize_t got = recv(fd_, buffer_, sizeof buffer_, MSG_DONTWAIT);
            if (got < 0) {
                if (errno == ENOBUFS) {
                    events.push_back({ProcessEvent::Kind::Overrun, 0});
                    continue;
                }
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
                return errno;
            }
            Parse(static_cast<std::size_t>(got), events);
        }
    }

    void Parse(std::size_t length, std::vector<ProcessEvent>& events) {
        for (auto* header = reinterpret_cast<nlmsghdr*>(buffer_); NLMSG_OK(header, length);
             header = NLMSG_NEXT(header, length)) {
            if (header->nlmsg_type == NLMSG_ERROR || header->nlmsg_type == NLMSG_NOOP) continue;
            if (header->nlmsg_len < NLMSG_LENGTH(sizeof(cn_msg) + sizeof(proc_event))) continue;
            const auto* message = static_cast<const cn_msg*>(NLMSG_DATA(header));
            proc_event event;
            std::memcpy(&event, message->data, sizeof event);
            if (event.what == proc_event::PROC_EVENT_EXEC)
                events.push_back({ProcessEvent::Kind::Exec, static_cast<std::uint32_t>(event.event_data.exec.process_tgid)});
        }
    }

    int fd_;
    int wake_;  // an eventfd that Interrupt writes to
    std::vector<ProcessEvent> pending_;  // read while the subscription was tried
    alignas(nlmsghdr) char buffer_[65536];
};

// The kernel answers the subscription at once with an acknowledgement that
// carries its error (EPERM where listening is refused), sent to every
// listener; ours acknowledges our own number (it comes back increased by
// one). 0 when none came in time.
int SubscriptionError(int fd, std::uint32_t number) {
    alignas(nlmsghdr) char buffer[8192];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
        pollfd ready{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        if (poll(&ready, 1, static_cast<int>(left) + 1) <= 0) return 0;
        const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR || errno == ENOBUFS) continue;
            return errno;
        }
        std::size_t length = static_cast<std::size_t>(got);
        for (auto* header = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(header, length);
             header = NLMSG_NEXT(header, length)) {
            if (header->nlmsg_len < NLMSG_LENGTH(sizeof(cn_msg) + sizeof(proc_event))) continue;
            const auto* message = static_cast<const cn_msg*>(NLMSG_DATA(header));
            proc_event event;
            std::memcpy(&event, message->data, sizeof event);
            if (event.what == proc_event::PROC_EVENT_NONE && message->ack == number + 1)
                return static_cast<int>(event.event_data.ack.err);
        }
    }
    return 0;
}

// A larger receive buffer where the system allows it; the subscription
// itself needs CAP_NET_ADMIN, which also lets the limit be passed.
void EnlargeReceiveBuffer(int fd) {
    const int bytes = kReceiveBufferBytes;
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        static_cast<void>(setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes));
}

// Sends one control message to the process connector; ackNumber is echoed
// (plus one) in the kernel's acknowledgement.
bool SendControl(int fd, const void* data, std::uint16_t length, std::uint32_t ackNumber) {
    alignas(nlmsghdr) char request[NLMSG_SPACE(sizeof(cn_msg) + 16)] = {};
    auto* header = reinterpret_cast<nlmsghdr*>(request);
    header->nlmsg_len = NLMSG_LENGTH(sizeof(cn_msg) + length);
    header->nlmsg_type = NLMSG_DONE;
    auto* message = static_cast<cn_msg*>(NLMSG_DATA(header));
    message->id = {CN_IDX_PROC, CN_VAL_PROC};
    message->ack = ackNumber;
    message->len = length;
    std::memcpy(message->data, data, length);
    return send(fd, request, header->nlmsg_len, 0) >= 0;
}

// The subscription's form with an event filter (kernels from 6.6 on): the
// operation and the events wanted. Older kernels ignore it and keep sending
// every event, which the reader skips.
struct FilteredListen {
    std::uint32_t operation = PROC_CN_MCAST_LISTEN;
    std::uint32_t events = proc_event::PROC_EVENT_EXEC;
};

// The inode numbers the kernel gives its first pid and user namespaces.
constexpr ino_t kFirstPidNamespace = 0xEFFFFFFCu;
constexpr ino_t kFirstUserNamespace = 0xEFFFFFFDu;

// False when this process lives in another pid or user namespace, whose
// subscriptions the kernel drops. True when it cannot tell: the probe decides.
bool InFirstNamespaces() {
    struct stat pidSpace {};
    struct stat userSpace {};
    if (stat("/proc/self/ns/pid", &pidSpace) != 0 || stat("/proc/self/ns/user", &userSpace) != 0) return true;
    return pidSpace.st_ino == kFirstPidNamespace && userSpace.st_ino == kFirstUserNamespace;
}

// The probe: a program every system has that ends at once, started with no
// environment. Nothing when none can be started (then nothing is tried).
std::optional<pid_t> StartProbe() {
    for (const char* program : {"/usr/bin/true", "/bin/true"}) {
        if (access(program, X_OK) != 0) continue;
        char* argv[] = {const_cast<char*>(program), nullptr};
        char* envp[] = {nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp) == 0) return pid;
    }
    return std::nullopt;
}

// An exec is reported within milliseconds; this is the bound of a
// subscription that delivers nothing.
constexpr std::chrono::milliseconds kProbeLimit{2000};

}  // namespace

Result<std::unique_ptr<ProcessEvents>> openProcessConnector() {
    using R = Result<std::unique_ptr<ProcessEvents>>;
    if (!InFirstNamespaces()) return R::Failure(kEventsOutsideFirstNamespace);
    const int fd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_CONNECTOR);
    if (fd < 0) return R::Failure(errno);
    const auto fail = [fd](int error) {
        close(fd);
        return R::Failure(error);
    };
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = CN_IDX_PROC;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return fail(errno);
    EnlargeReceiveBuffer(fd);
    // The socket's own port id tells our acknowledgement from another's.
    sockaddr_nl bound{};
    socklen_t boundLength = sizeof bound;
    const std::uint32_t ackNumber =
        getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength) == 0 ? bound.nl_pid : 0;
    // The plain subscription first: every kernel acknowledges it.
    const proc_cn_mcast_op operation = PROC_CN_MCAST_LISTEN;
    if (!SendControl(fd, &operation, sizeof operation, ackNumber)) return fail(errno);
    if (const int refused = SubscriptionError(fd, ackNumber); refused != 0) return fail(refused);
    // Then only execs, where the kernel can filter: a fork and an exit per
    // process less to wake up for.
    const FilteredListen execsOnly;
    static_cast<void>(SendControl(fd, &execsOnly, sizeof execsOnly, ackNumber));
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) return fail(errno);
    auto connector = std::make_unique<ProcessConnector>(fd, wake);
    // A subscription the kernel took without delivering anything (a
    // namespace it does not know as one, a filter it drops) shows only here.
    if (const auto probe = StartProbe()) {
        const bool seen = connector->SeesExecOf(*probe, kProbeLimit);
        while (waitpid(*probe, nullptr, 0) < 0 && errno == EINTR) {
        }
        if (!seen) return R::Failure(kEventsNotDelivered);
    }
    return R(std::move(connector));
}

}  // namespace qr::platform::linux_impl
