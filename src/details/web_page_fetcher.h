#pragma once
// Fetches the file-inspection site's page for a process file on a thread of
// its own, so that a slow or silent site never holds the window. Each fetch
// has a 10-second limit; a newer fetch cancels the one under way, whose
// answer is then never delivered.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/cancel_token.h"
#include "platform/http_client.h"

namespace qr {

inline constexpr std::chrono::milliseconds kWebFetchLimit{10000};
inline constexpr const char* kWebFetchAgent = "Quietreaper";

class WebPageFetcher {
public:
    // page: the bytes the site sent (at most 64,000), nothing when no byte
    // came (no connection, time limit, empty answer). Runs on the fetcher's
    // thread with the fetch's ticket.
    using Answered = std::function<void(std::uint64_t ticket, std::optional<std::string> page)>;

    WebPageFetcher(platform::HttpClient& http, Answered answered,
                   std::chrono::milliseconds limit = kWebFetchLimit);
    // Cancels the fetch under way and waits for it to end.
    ~WebPageFetcher();
    WebPageFetcher(const WebPageFetcher&) = delete;
    WebPageFetcher& operator=(const WebPageFetcher&) = delete;

    // Starts fetching url, cancelling any earlier fetch; returns the ticket
    // (increasing) its answer will carry.
    std::uint64_t Fetch(std::string url);
    // Cancels the fetch under way or waiting; nothing more is delivered for it.
    void Cancel();

private:
    void Run();
    void CancelLocked();
    std::optional<std::string> Get(const std::string& url, platform::CancelToken& cancel);

    platform::HttpClient& http_;
    Answered answered_;
    std::chrono::milliseconds limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::string> pending_;
    std::uint64_t ticket_ = 0;
    std::shared_ptr<platform::CancelToken> running_;  // the fetch under way
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace qr
