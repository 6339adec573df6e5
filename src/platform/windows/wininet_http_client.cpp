// HTTP GET through WinINet. WinINet's own time-outs do not bound every step
// of a request, so a watch thread closes the session handle when the time
// limit passes or the request is cancelled: closing it makes the pending
// WinINet call return at once with an error.
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/http_client.h"

namespace qr::platform {
namespace {

HttpErrorKind kindOf(DWORD code) {
    switch (code) {
        case ERROR_INTERNET_CANNOT_CONNECT: return HttpErrorKind::CannotConnect;
        case ERROR_INTERNET_NAME_NOT_RESOLVED: return HttpErrorKind::HostNotResolved;
        case ERROR_INTERNET_TIMEOUT: return HttpErrorKind::TimedOut;
        case ERROR_INTERNET_OPERATION_CANCELLED: return HttpErrorKind::Cancelled;
        case ERROR_INTERNET_INVALID_URL:
        case ERROR_INTERNET_UNRECOGNIZED_SCHEME: return HttpErrorKind::InvalidUrl;
        default: return HttpErrorKind::Other;
    }
}

// WinINet's codes have their texts in wininet.dll, not in the system table.
std::string messageOf(DWORD code) {
    char* text = nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE |
                                      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  GetModuleHandleA("wininet.dll"), code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                  reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length != 0 && text != nullptr ? std::string(text, length) : std::string();
    if (text != nullptr) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    return message;
}

HttpError errorOf(DWORD code) { return {kindOf(code), static_cast<int>(code), 0, messageOf(code)}; }

bool isHttpUrl(const std::string& url) {
    return url.size() > 7 && _strnicmp(url.c_str(), "http://", 7) == 0;
}

// Closes the session when the time limit passes or the request is
// cancelled, whichever comes first, unless the request ended before.
class SessionWatch {
public:
    enum class Ending { Running, TimeLimit, Cancelled };

    SessionWatch(HINTERNET session, std::chrono::milliseconds limit, CancelToken& cancel)
        : session_(session),
          wake_(cancel, [this] { stop(Ending::Cancelled); }),
          thread_([this, limit] { watch(limit); }) {}

    ~SessionWatch() {
        stop(Ending::Running);
        thread_.join();
        if (session_ != nullptr) InternetCloseHandle(session_);
    }
    SessionWatch(const SessionWatch&) = delete;
    SessionWatch& operator=(const SessionWatch&) = delete;

    Ending ending() {
        std::lock_guard lock(mutex_);
        return ending_;
    }

    // A handle opened from the session; closing the session closed it already.
    void closeChild(HINTERNET child) {
        std::lock_guard lock(mutex_);
        if (session_ != nullptr) InternetCloseHandle(child);
    }

    // The failure a call reports, or why the watch made it fail.
    HttpError failure(DWORD code) {
        switch (ending()) {
            case Ending::TimeLimit: return errorOf(ERROR_INTERNET_TIMEOUT);
            case Ending::Cancelled: return errorOf(ERROR_INTERNET_OPERATION_CANCELLED);
            case Ending::Running: break;
        }
        return errorOf(code);
    }

private:
    void stop(Ending why) {
        std::lock_guard lock(mutex_);
        if (!finished_ && ending_ == Ending::Running) ending_ = why;
        finished_ = true;
        changed_.notify_all();
    }

    void watch(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, limit, [this] { return finished_; })) ending_ = Ending::TimeLimit;
        if (ending_ == Ending::Running) return;
        InternetCloseHandle(session_);
        session_ = nullptr;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    HINTERNET session_;
    bool finished_ = false;
    Ending ending_ = Ending::Running;
    CancelToken::WakeScope wake_;
    std::thread thread_;
};

// Reads the body, cut at limit; false when a read fails.
bool readBody(HINTERNET url, std::size_t limit, HttpResponse& response) {
    char buffer[8192];
    for (;;) {
        DWORD got = 0;
        if (!InternetReadFile(url, buffer, sizeof buffer, &got)) return false;
        if (got == 0) return true;
        const std::size_t room = limit - response.body.size();
        if (got > room) {
            response.body.append(buffer, room);
            response.truncated = true;
            return true;
        }
        response.body.append(buffer, got);
    }
}

HttpResult fetch(HINTERNET session, const HttpRequest& request, SessionWatch& watch) {
    // Never from the cache, nothing written to it, and a fresh copy from any
    // proxy on the way.
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                        INTERNET_FLAG_NO_UI;
    HINTERNET url = InternetOpenUrlA(session, request.url.c_str(), "Cache-Control: no-cache\r\n",
                                     static_cast<DWORD>(-1), flags, 0);
    if (url == nullptr) return watch.failure(GetLastError());
    HttpResponse response;
    DWORD status = 0;
    DWORD size = sizeof status;
    bool read = HttpQueryInfoA(url, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) &&
                readBody(url, request.maxBodyBytes, response);
    const DWORD error = read ? ERROR_SUCCESS : GetLastError();
    watch.closeChild(url);
    if (!read || watch.ending() != SessionWatch::Ending::Running) return watch.failure(error);
    response.status = static_cast<int>(status);
    return response;
}

class WinInetHttpClient final : public HttpClient {
public:
    HttpResult get(const HttpRequest& request, CancelToken& cancel) override {
        if (!isHttpUrl(request.url)) return errorOf(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
        if (cancel.cancelled()) return errorOf(ERROR_INTERNET_OPERATION_CANCELLED);
        HINTERNET session =
            InternetOpenA(request.userAgent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        if (session == nullptr) return errorOf(GetLastError());
        const auto limit = std::max(request.timeLimit, std::chrono::milliseconds(1));
        SessionWatch watch(session, limit, cancel);
        return fetch(session, request, watch);
    }
};

}  // namespace

std::unique_ptr<HttpClient> MakeHttpClient() { return std::make_unique<WinInetHttpClient>(); }

}  // namespace qr::platform
