// HTTP GET through WinINet. WinINet's own time-outs do not bound every step
// of a request, so a watch thread closes the session handle when the time
// limit passes or the request is cancelled: closing it makes the pending
// WinINet call return at once with an error. The request's own connect, send
// and receive time-outs are set to the limit as well: a system whose WinINet
// does not end a pending call on a close (wine's) then still gives up on a
// server that never answers, where its default is to wait for ever.
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/http_client.h"
#include "platform/message_text.h"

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
    return WithoutTrailingWhiteSpace(message);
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
          deadline_(std::chrono::steady_clock::now() + limit),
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

    // The time limit has passed since the watch began.
    bool pastLimit() const { return std::chrono::steady_clock::now() >= deadline_; }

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
    std::chrono::steady_clock::time_point deadline_;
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

// The parts of an http URL WinINet's connect and request calls take.
struct UrlParts {
    std::string host;
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
    std::string pathAndQuery;
};

std::optional<UrlParts> splitUrl(const std::string& url) {
    char host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {};
    std::string path(url.size() + 1, '\0');
    std::string extra(url.size() + 1, '\0');
    URL_COMPONENTSA parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof host;
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = static_cast<DWORD>(path.size());
    parts.lpszExtraInfo = extra.data();
    parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());
    if (!InternetCrackUrlA(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts) || parts.dwHostNameLength == 0)
        return std::nullopt;
    path.resize(parts.dwUrlPathLength);
    extra.resize(parts.dwExtraInfoLength);
    if (path.empty()) path = "/";
    return UrlParts{std::string(host, parts.dwHostNameLength), parts.nPort, path + extra};
}

// Each connect, send and receive step of the request waits at most limit.
void limitEachStep(HINTERNET request, std::chrono::milliseconds limit) {
    const auto capped = std::min<std::chrono::milliseconds::rep>(limit.count(), MAXDWORD - 1);
    DWORD ms = static_cast<DWORD>(capped);
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                         INTERNET_OPTION_RECEIVE_TIMEOUT})
        InternetSetOptionA(request, option, &ms, sizeof ms);
}

HttpResult fetch(HINTERNET session, const HttpRequest& request, std::chrono::milliseconds limit,
                 SessionWatch& watch) {
    const std::optional<UrlParts> parts = splitUrl(request.url);
    if (!parts) return errorOf(ERROR_INTERNET_INVALID_URL);
    // Closing the session closes these with it: only the watch's closeChild
    // closes them while the session is still open.
    HINTERNET connection = InternetConnectA(session, parts->host.c_str(), parts->port, nullptr, nullptr,
                                            INTERNET_SERVICE_HTTP, 0, 0);
    if (connection == nullptr) return watch.failure(GetLastError());
    // Never from the cache, nothing written to it, and a fresh copy from any
    // proxy on the way.
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                        INTERNET_FLAG_NO_UI;
    HINTERNET url = HttpOpenRequestA(connection, "GET", parts->pathAndQuery.c_str(), nullptr, nullptr, nullptr,
                                     flags, 0);
    if (url == nullptr) {
        const DWORD error = GetLastError();
        watch.closeChild(connection);
        return watch.failure(error);
    }
    limitEachStep(url, limit);
    HttpResponse response;
    DWORD status = 0;
    DWORD size = sizeof status;
    static const char kHeaders[] = "Cache-Control: no-cache\r\n";
    bool read = HttpSendRequestA(url, kHeaders, static_cast<DWORD>(sizeof kHeaders - 1), nullptr, 0) &&
                HttpQueryInfoA(url, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) &&
                readBody(url, request.maxBodyBytes, response);
    DWORD error = read ? ERROR_SUCCESS : GetLastError();
    // A step that ran out of its own time-out is the time limit too, whatever
    // code the system gives it (wine says the connection was aborted).
    if (!read && watch.ending() == SessionWatch::Ending::Running && watch.pastLimit())
        error = ERROR_INTERNET_TIMEOUT;
    watch.closeChild(url);
    watch.closeChild(connection);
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
        return fetch(session, request, limit, watch);
    }
};

}  // namespace

std::unique_ptr<HttpClient> MakeHttpClient() { return std::make_unique<WinInetHttpClient>(); }

}  // namespace qr::platform
