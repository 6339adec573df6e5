// The Windows form of the loopback server's sockets (Winsock 2).
#include <winsock2.h>
#include <ws2tcpip.h>

#include "loopback_sockets.h"

namespace qr::test::sockets {
namespace {

// Winsock is started once for the test program and stays started.
bool Started() {
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

SOCKET Native(Socket socket) { return static_cast<SOCKET>(socket); }

}  // namespace

Socket BoundLoopback(std::uint16_t& port) {
    if (!Started()) return kNoSocket;
    SOCKET fd = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (fd == INVALID_SOCKET) return kNoSocket;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        closesocket(fd);
        return kNoSocket;
    }
    port = ntohs(address.sin_port);
    return static_cast<Socket>(fd);
}

bool Listen(Socket socket) { return listen(Native(socket), 16) == 0; }

Socket Accept(Socket listener) {
    SOCKET connection = accept(Native(listener), nullptr, nullptr);
    if (connection == INVALID_SOCKET) return kNoSocket;
    u_long nonBlocking = 1;
    ioctlsocket(connection, FIONBIO, &nonBlocking);
    return static_cast<Socket>(connection);
}

bool WaitReady(Socket socket, bool forWrite, std::chrono::milliseconds limit) {
    WSAPOLLFD fd{Native(socket), static_cast<SHORT>(forWrite ? POLLWRNORM : POLLRDNORM), 0};
    return WSAPoll(&fd, 1, static_cast<INT>(limit.count())) > 0 && fd.revents != 0;
}

long Receive(Socket socket, char* buffer, std::size_t size) {
    const int got = recv(Native(socket), buffer, static_cast<int>(size), 0);
    if (got >= 0) return got;
    const int error = WSAGetLastError();
    return error == WSAEWOULDBLOCK || error == WSAEINTR ? kTryAgain : kFailed;
}

long Send(Socket socket, const char* data, std::size_t size) {
    const int put = send(Native(socket), data, static_cast<int>(size), 0);
    if (put >= 0) return put;
    const int error = WSAGetLastError();
    return error == WSAEWOULDBLOCK || error == WSAEINTR ? kTryAgain : kFailed;
}

void Close(Socket socket) {
    if (socket != kNoSocket) closesocket(Native(socket));
}

}  // namespace qr::test::sockets
