// The POSIX form of the loopback server's sockets.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "loopback_sockets.h"

namespace qr::test::sockets {

Socket BoundLoopback(std::uint16_t& port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return kNoSocket;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return kNoSocket;
    }
    port = ntohs(address.sin_port);
    return fd;
}

bool Listen(Socket socket) { return listen(static_cast<int>(socket), 16) == 0; }

Socket Accept(Socket listener) {
    const int connection = accept4(static_cast<int>(listener), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    return connection >= 0 ? connection : kNoSocket;
}

bool WaitReady(Socket socket, bool forWrite, std::chrono::milliseconds limit) {
    pollfd fd{static_cast<int>(socket), static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
    return poll(&fd, 1, static_cast<int>(limit.count())) > 0 && fd.revents != 0;
}

long Receive(Socket socket, char* buffer, std::size_t size) {
    const ssize_t got = recv(static_cast<int>(socket), buffer, size, 0);
    if (got >= 0) return static_cast<long>(got);
    return errno == EAGAIN || errno == EINTR ? kTryAgain : kFailed;
}

long Send(Socket socket, const char* data, std::size_t size) {
    const ssize_t put = send(static_cast<int>(socket), data, size, MSG_NOSIGNAL);
    if (put >= 0) return static_cast<long>(put);
    return errno == EAGAIN || errno == EINTR ? kTryAgain : kFailed;
}

void Close(Socket socket) {
    if (socket != kNoSocket) close(static_cast<int>(socket));
}

}  // namespace qr::test::sockets
