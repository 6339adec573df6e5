#include "loopback_http_server.h"

#include <algorithm>
#include <utility>

namespace qr::test {
namespace {

using namespace std::chrono_literals;

// No server outlives a test by much, whatever its clients do.
constexpr auto kLifeCeiling = 120s;

// How often a wait looks whether the server is stopping.
constexpr auto kStopCheck = 20ms;

}  // namespace

std::string HttpAnswer(int status, const std::string& reason, const std::string& body,
                       const std::string& extraHeaders) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + "Content-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

LoopbackHttpServer::LoopbackHttpServer(Script script)
    : script_(std::move(script)), deadline_(std::chrono::steady_clock::now() + kLifeCeiling) {
    listener_ = sockets::BoundLoopback(port_);
    if (listener_ != sockets::kNoSocket && !sockets::Listen(listener_)) {
        sockets::Close(listener_);
        listener_ = sockets::kNoSocket;
    }
    if (listener_ != sockets::kNoSocket) acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (std::thread& worker : workers) worker.join();
    sockets::Close(listener_);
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

bool LoopbackHttpServer::waitFor(sockets::Socket socket, bool forWrite) {
    while (!stopping_) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
        if (left <= 0ms) return false;
        if (sockets::WaitReady(socket, forWrite, std::min<std::chrono::milliseconds>(left, kStopCheck)))
            return !stopping_;
    }
    return false;
}

void LoopbackHttpServer::acceptLoop() {
    while (waitFor(listener_, false)) {
        const sockets::Socket connection = sockets::Accept(listener_);
        if (connection == sockets::kNoSocket) continue;
        std::lock_guard lock(mutex_);
        ++connections_;
        workers_.emplace_back([this, connection] { serve(connection); });
        changed_.notify_all();
    }
}

void LoopbackHttpServer::serve(sockets::Socket connection) {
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
    sockets::Close(connection);
}

bool LoopbackHttpServer::readRequest(sockets::Socket connection, std::string& request) {
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        if (!waitFor(connection, false)) return false;
        const long got = sockets::Receive(connection, buffer, sizeof buffer);
        if (got == sockets::kTryAgain) continue;
        if (got <= 0) return false;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

bool LoopbackHttpServer::sendAll(sockets::Socket connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (!waitFor(connection, true)) return false;
        const long put = sockets::Send(connection, bytes.data() + sent, bytes.size() - sent);
        if (put == sockets::kTryAgain) continue;
        if (put <= 0) return false;  // the client left early
        sent += static_cast<std::size_t>(put);
    }
    return true;
}

void LoopbackHttpServer::holdUntilClientLeaves(sockets::Socket connection) {
    char buffer[512];
    while (waitFor(connection, false)) {
        const long got = sockets::Receive(connection, buffer, sizeof buffer);
        if (got == sockets::kTryAgain) continue;
        if (got > 0) continue;
        {
            std::lock_guard lock(mutex_);
            ++clientsLeft_;
        }
        changed_.notify_all();
        return;
    }
}

RefusingPort::RefusingPort() { socket_ = sockets::BoundLoopback(port_); }

RefusingPort::~RefusingPort() { sockets::Close(socket_); }

}  // namespace qr::test
