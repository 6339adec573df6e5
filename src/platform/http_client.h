#pragma once
// HTTP GET for the parts of the program that read from the web (the web
// lookup of a process file, the update check). Plain HTTP only, the proxy the
// environment configures, nothing cached. The answer is a value: the
// server's status and body, or why there is none.

#include <chrono>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "platform/cancel_token.h"

namespace qr::platform {

struct HttpRequest {
    std::string url;  // http://host[:port]/path
    std::string userAgent;
    // The whole exchange, from resolving the host to the last body byte.
    std::chrono::milliseconds timeLimit{10000};
    // A longer body is cut here and the transfer ended (not an error).
    std::size_t maxBodyBytes = std::numeric_limits<std::size_t>::max();
};

struct HttpResponse {
    int status = 0;        // of the final answer, after redirections
    std::string body;      // the bytes as the server sent them
    bool truncated = false;  // the body went on beyond maxBodyBytes
};

// Why a request got no answer. The kinds are what callers tell apart; code
// and text are the HTTP library's own (CURLcode with libcurl, the WinINet
// error on Windows) for the message the caller composes.
enum class HttpErrorKind {
    CannotConnect,    // refused or unreachable
    HostNotResolved,  // the host (or the proxy) has no address
    TimedOut,         // the time limit passed
    Cancelled,        // the request's cancel token was cancelled
    InvalidUrl,       // not an http URL, or malformed
    Other,            // the connection broke, the answer made no sense, ...
};

struct HttpError {
    HttpErrorKind kind = HttpErrorKind::Other;
    int code = 0;
    int systemCode = 0;  // the system's error behind it (errno), 0 when none
    std::string text;
};

class HttpResult {
public:
    HttpResult(HttpResponse response) : value_(std::move(response)) {}
    HttpResult(HttpError error) : value_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<HttpResponse>(value_); }
    explicit operator bool() const { return ok(); }
    const HttpResponse& response() const { return std::get<HttpResponse>(value_); }
    HttpResponse& response() { return std::get<HttpResponse>(value_); }
    const HttpError& error() const { return std::get<HttpError>(value_); }

private:
    std::variant<HttpResponse, HttpError> value_;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Blocks until the answer, an error, the time limit or cancel ends the
    // request. Several threads may each run a request at the same time.
    virtual HttpResult get(const HttpRequest& request, CancelToken& cancel) = 0;
};

// The client of the system this program was built for.
std::unique_ptr<HttpClient> MakeHttpClient();

}  // namespace qr::platform
