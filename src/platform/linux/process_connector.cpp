#include "platform/linux/process_connector.h"

#include <errno.h>
#include <linux/cn_proc.h>
#include <linux/connector.h>
#include <linux/netlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace qr::platform::linux_impl {
namespace {

class ProcessConnector final : public ProcessEvents {
public:
    explicit ProcessConnector(int fd) : fd_(fd) {}
    ~ProcessConnector() override { close(fd_); }

    Result<std::vector<ProcessEvent>> Wait(std::chrono::milliseconds limit) override {
        using R = Result<std::vector<ProcessEvent>>;
        std::vector<ProcessEvent> events;
        pollfd ready{fd_, POLLIN, 0};
        const int waited = poll(&ready, 1, static_cast<int>(limit.count()));
        if (waited < 0) return errno == EINTR ? R(std::move(events)) : R::Failure(errno);
        // Everything that is there, without waiting again.
        for (int flags = 0;; flags = MSG_DONTWAIT) {
            if (waited == 0) break;
            const ssize_t got = recv(fd_, buffer_, sizeof buffer_, flags);
            if (got < 0) {
                if (errno == ENOBUFS) {
                    events.push_back({ProcessEvent::Kind::Overrun, 0});
                    continue;
                }
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) break;
                return R::Failure(errno);
            }
            Parse(static_cast<std::size_t>(got), events);
        }
        return events;
    }

private:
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
    alignas(nlmsghdr) char buffer_[16384];
};

}  // namespace

Result<std::unique_ptr<ProcessEvents>> openProcessConnector() {
    using R = Result<std::unique_ptr<ProcessEvents>>;
    const int fd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_CONNECTOR);
    if (fd < 0) return R::Failure(errno);
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = CN_IDX_PROC;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        close(fd);
        return R::Failure(error);
    }
    // One netlink message carrying one connector message with the operation.
    constexpr std::size_t kLength = NLMSG_LENGTH(sizeof(cn_msg) + sizeof(proc_cn_mcast_op));
    alignas(nlmsghdr) char request[kLength] = {};
    auto* header = reinterpret_cast<nlmsghdr*>(request);
    header->nlmsg_len = kLength;
    header->nlmsg_type = NLMSG_DONE;
    auto* message = static_cast<cn_msg*>(NLMSG_DATA(header));
    message->id = {CN_IDX_PROC, CN_VAL_PROC};
    message->len = sizeof(proc_cn_mcast_op);
    const proc_cn_mcast_op operation = PROC_CN_MCAST_LISTEN;
    std::memcpy(message->data, &operation, sizeof operation);
    if (send(fd, request, kLength, 0) < 0) {
        const int error = errno;
        close(fd);
        return R::Failure(error);
    }
    return R(std::make_unique<ProcessConnector>(fd));
}

}  // namespace qr::platform::linux_impl
