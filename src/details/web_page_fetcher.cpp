#include "details/web_page_fetcher.h"

#include "details/site_pages.h"

namespace qr {

WebPageFetcher::WebPageFetcher(platform::HttpClient& http, Answered answered, std::chrono::milliseconds limit)
    : http_(http), answered_(std::move(answered)), limit_(limit), thread_([this] { Run(); }) {}

WebPageFetcher::~WebPageFetcher() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        CancelLocked();
    }
    wake_.notify_one();
    thread_.join();
}

std::uint64_t WebPageFetcher::Fetch(std::string url) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        CancelLocked();
        pending_ = std::move(url);
        ticket = ++ticket_;
    }
    wake_.notify_one();
    return ticket;
}

void WebPageFetcher::Cancel() {
    std::lock_guard<std::mutex> lock(mutex_);
    CancelLocked();
    ++ticket_;
}

void WebPageFetcher::CancelLocked() {
    pending_.reset();
    if (running_) running_->cancel();
}

void WebPageFetcher::Run() {
    for (;;) {
        std::string url;
        std::uint64_t ticket = 0;
        auto cancel = std::make_shared<platform::CancelToken>();
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
            if (stopping_) return;
            url = std::move(*pending_);
            pending_.reset();
            ticket = ticket_;
            running_ = cancel;
        }
        std::optional<std::string> page = Get(url, *cancel);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running_.reset();
            // A cancelled fetch, or one a newer ticket replaced, has no reader.
            if (cancel->cancelled() || ticket != ticket_) continue;
        }
        answered_(ticket, std::move(page));
    }
}

std::optional<std::string> WebPageFetcher::Get(const std::string& url, platform::CancelToken& cancel) {
    platform::HttpRequest request{.url = url, .userAgent = kWebFetchAgent, .timeLimit = limit_,
                                  .maxBodyBytes = kPageBufferBytes};
    platform::HttpResult result = http_.get(request, cancel);
    // Whatever the status, the bytes the site sent are its page, as a
    // browser would show them; the extraction tells the site's own pages.
    if (!result || result.response().body.empty()) return std::nullopt;
    return std::move(result.response().body);
}

}  // namespace qr
