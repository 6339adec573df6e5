#include "loopback_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace qr::test {
namespace {

using namespace std::chrono_literals;

// No server outlives a test by much, whatever its clients do.
constexpr auto kLifeCeiling = 120s;

int boundLoopbackSocket(std::uint16_t& port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

std::string HttpAnswer(int status, const std::string& reason, const std::string& body,
                       const std::string& extraHeaders) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + "Content-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

LoopbackHttpServer::LoopbackHttpServer(Script script)
    : script_(std::move(script)), deadline_(std::chrono::steady_clock::now() + kLifeCeiling) {
    if (pipe2(stopPipe_, O_CLOEXEC) != 0) return;
    listener_ = boundLoopbackSocket(port_);
    if (listener_ >= 0 && listen(listener_, 16) != 0) {
        close(listener_);
        listener_ = -1;
    }
    if (listener_ >= 0) acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    if (stopPipe_[1] >= 0) static_cast<void>(write(stopPipe_[1], "x", 1));
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (std::thread& worker : workers) worker.join();
    for (int fd : {listener_, stopPipe_[0], stopPipe_[1]})
        if (fd >= 0) close(fd);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackHttpServer::connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

bool LoopbackHttpServer::waitForRequests(std::size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

bool LoopbackHttpServer::waitForClientLeaving(std::size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return clientsLeft_ >= count; });
}

bool LoopbackHttpServer::waitFor(int fd, short events) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
        if (left <= 0ms) return false;
        pollfd fds[2] = {{fd, events, 0}, {stopPipe_[0], POLLIN, 0}};
        int ready = poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0 && fds[1].revents == 0 && fds[0].revents != 0;
    }
}

void LoopbackHttpServer::acceptLoop() {
    while (waitFor(listener_, POLLIN)) {
        int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0) continue;
        std::lock_guard lock(mutex_);
        ++connections_;
        workers_.emplace_back([this, connection] { serve(connection); });
        changed_.notify_all();
    }
}

void LoopbackHttpServer::serve(int connection) {
    std::string request;
    if (readRequest(connection, request)) {
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        changed_.notify_all();
        ScriptedReply reply = script_(request);
        if (sendAll(connection, reply.bytes) && reply.holdOpen) holdUntilClientLeaves(connection);
    }
    close(connection);
}

bool LoopbackHttpServer::readRequest(int connection, std::string& request) {
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        if (!waitFor(connection, POLLIN)) return false;
        ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (got <= 0) return false;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

bool LoopbackHttpServer::sendAll(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (!waitFor(connection, POLLOUT)) return false;
        ssize_t put = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (put < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (put <= 0) return false;  // the client left early
        sent += static_cast<std::size_t>(put);
    }
    return true;
}

void LoopbackHttpServer::holdUntilClientLeaves(int connection) {
    char buffer[512];
    while (waitFor(connection, POLLIN)) {
        ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (got > 0) continue;
        {
            std::lock_guard lock(mutex_);
            ++clientsLeft_;
        }
        changed_.notify_all();
        return;
    }
}

RefusingPort::RefusingPort() { socket_ = boundLoopbackSocket(port_); }

RefusingPort::~RefusingPort() {
    if (socket_ >= 0) close(socket_);
}

}  // namespace qr::test
