#pragma once
// A small HTTP server on 127.0.0.1 for the client tests. Each connection is
// served on its own thread with the answer a test scripts for the request;
// the server records what it was sent. Every wait in it ends when the server
// is destroyed, and at the latest after a fixed ceiling.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "loopback_sockets.h"

namespace qr::test {

struct ScriptedReply {
    std::string bytes;      // sent as they are, then...
    bool holdOpen = false;  // ...the connection is kept until the client leaves
};

// A complete answer with Content-Length and "Connection: close".
std::string HttpAnswer(int status, const std::string& reason, const std::string& body,
                       const std::string& extraHeaders = "");

class LoopbackHttpServer {
public:
    using Script = std::function<ScriptedReply(const std::string& request)>;

    explicit LoopbackHttpServer(Script script);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool listening() const { return listener_ != sockets::kNoSocket; }
    std::uint16_t port() const { return port_; }
    std::string url(const std::string& path) const;

    // Request line and headers of every request read, in order of arrival.
    std::vector<std::string> requests() const;
    std::size_t connections() const;
    bool waitForRequests(std::size_t count, std::chrono::milliseconds limit);
    // A held connection was closed by its client.
    bool waitForClientLeaving(std::size_t count, std::chrono::milliseconds limit);

private:
    void acceptLoop();
    void serve(sockets::Socket connection);
    bool readRequest(sockets::Socket connection, std::string& request);
    bool sendAll(sockets::Socket connection, const std::string& bytes);
    void holdUntilClientLeaves(sockets::Socket connection);
    // True when socket is ready before the server stops or its ceiling.
    bool waitFor(sockets::Socket socket, bool forWrite);

    Script script_;
    sockets::Socket listener_ = sockets::kNoSocket;
    std::atomic<bool> stopping_{false};
    std::uint16_t port_ = 0;
    std::chrono::steady_clock::time_point deadline_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> requests_;
    std::size_t connections_ = 0;
    std::size_t clientsLeft_ = 0;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

// A port on 127.0.0.1 that is bound but not listening, so a connection to it
// is refused, and no other program can take the port while this lives.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::uint16_t port() const { return port_; }

private:
    sockets::Socket socket_ = sockets::kNoSocket;
    std::uint16_t port_ = 0;
};

}  // namespace qr::test
