// HTTP GET through libcurl. Every request runs its own easy handle inside its
// own multi handle and waits in curl_multi_poll, so a cancellation from
// another thread wakes the wait (curl_multi_wakeup) and the request ends at
// once. libcurl reads the proxy from the environment (http_proxy, no_proxy)
// by itself and keeps no cache. The library is loaded on the first request.

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <variant>

#include "platform/http_client.h"
#include "platform/linux/curl_library.h"
#include "platform/message_text.h"

namespace qr::platform {
namespace {

using linux_impl::CurlLibrary;

using EasyHandle = std::unique_ptr<CURL, void (*)(CURL*)>;
using MultiHandle = std::unique_ptr<CURLM, CURLMcode (*)(CURLM*)>;
using UrlHandle = std::unique_ptr<CURLU, void (*)(CURLU*)>;
using HeaderList = std::unique_ptr<curl_slist, void (*)(curl_slist*)>;

struct BodySink {
    std::size_t limit = 0;
    std::string body;
    bool truncated = false;
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* userData) {
    auto& sink = *static_cast<BodySink*>(userData);
    const std::size_t length = size * count;
    const std::size_t room = sink.limit - sink.body.size();
    if (length <= room) {
        sink.body.append(data, length);
        return length;
    }
    sink.body.append(data, room);
    sink.truncated = true;
    return 0;  // ends the transfer: the caller wants nothing beyond the limit
}

HttpErrorKind kindOf(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT: return HttpErrorKind::CannotConnect;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return HttpErrorKind::HostNotResolved;
        case CURLE_OPERATION_TIMEDOUT: return HttpErrorKind::TimedOut;
        case CURLE_URL_MALFORMAT: return HttpErrorKind::InvalidUrl;
        default: return HttpErrorKind::Other;
    }
}

HttpError transferError(const CurlLibrary& curl, CURL* easy, CURLcode code, const char* detail) {
    long systemCode = 0;
    curl.easy_getinfo(easy, CURLINFO_OS_ERRNO, &systemCode);
    // The library's detail text may end in a line break.
    std::string text = WithoutTrailingWhiteSpace(detail[0] != '\0' ? detail : curl.easy_strerror(code));
    return {kindOf(code), static_cast<int>(code), static_cast<int>(systemCode), std::move(text)};
}

HttpError invalidUrl(const std::string& why) {
    return {HttpErrorKind::InvalidUrl, CURLE_URL_MALFORMAT, 0, why};
}

HttpError libraryError(const CurlLibrary& curl, CURLcode code) {
    return {HttpErrorKind::Other, static_cast<int>(code), 0, curl.easy_strerror(code)};
}

// Parses url; only http URLs are fetched, whatever scheme the library knows.
std::variant<UrlHandle, HttpError> parseHttpUrl(const CurlLibrary& curl, const std::string& url) {
    UrlHandle parsed(curl.url(), curl.url_cleanup);
    if (!parsed) return libraryError(curl, CURLE_OUT_OF_MEMORY);
    if (curl.url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return invalidUrl("Malformed URL: " + url);
    char* scheme = nullptr;
    const bool isHttp = curl.url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                        std::string(scheme) == "http";
    curl.free(scheme);
    if (!isHttp) return invalidUrl("Not an http URL: " + url);
    return parsed;
}

struct TransferSetup {
    explicit TransferSetup(const CurlLibrary& curl) : headers(nullptr, curl.slist_free_all) {}
    BodySink sink;
    HeaderList headers;
    char detail[CURL_ERROR_SIZE] = {};
};

// Sets every option of one GET; the first option the library refuses.
CURLcode configure(const CurlLibrary& curl, CURL* easy, CURLU* url, const HttpRequest& request, TransferSetup& setup) {
    // Ask any cache on the way (a proxy) for a fresh answer.
    curl_slist* headers = nullptr;
    for (const char* header : {"Cache-Control: no-cache", "Pragma: no-cache"}) {
        curl_slist* grown = curl.slist_append(headers, header);
        if (grown == nullptr) {
            curl.slist_free_all(headers);
            return CURLE_OUT_OF_MEMORY;
        }
        headers = grown;
    }
    setup.headers.reset(headers);
    // 0 would mean no limit at all.
    const long limitMs = static_cast<long>(std::max<std::chrono::milliseconds::rep>(1, request.timeLimit.count()));
    CURLcode code = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) code = curl.easy_setopt(easy, option, value);
    };
    set(CURLOPT_CURLU, url);
    set(CURLOPT_PROTOCOLS_STR, "http");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 10L);
    set(CURLOPT_TIMEOUT_MS, limitMs);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_USERAGENT, request.userAgent.c_str());
    set(CURLOPT_HTTPHEADER, setup.headers.get());
    set(CURLOPT_WRITEFUNCTION, appendBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&setup.sink));
    set(CURLOPT_ERRORBUFFER, setup.detail);
    // Without this, ending a request while a name is being resolved waits
    // for the resolver thread, which the time limit does not bound; with it
    // the thread is left to finish and free itself.
    set(CURLOPT_QUICK_EXIT, 1L);
    return code;
}

struct TransferEnd {
    enum class Way { Finished, Cancelled, MultiFailed } way;
    CURLcode code = CURLE_OK;    // when Finished
    CURLMcode multiCode = CURLM_OK;  // when MultiFailed
};

TransferEnd finished(const CurlLibrary& curl, CURLM* multi) {
    int left = 0;
    while (CURLMsg* message = curl.multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) return {TransferEnd::Way::Finished, message->data.result};
    }
    return {TransferEnd::Way::Finished, CURLE_GOT_NOTHING};
}

// Drives the transfer until it ends or cancel is cancelled. The request's
// own time limit (CURLOPT_TIMEOUT_MS) ends it at the latest; the poll's
// ceiling only keeps each round short.
TransferEnd pump(const CurlLibrary& curl, CURLM* multi, CancelToken& cancel) {
    CancelToken::WakeScope wake(cancel, [&curl, multi] { curl.multi_wakeup(multi); });
    for (;;) {
        if (cancel.cancelled()) return {TransferEnd::Way::Cancelled};
        int running = 0;
        CURLMcode code = curl.multi_perform(multi, &running);
        if (code == CURLM_OK && running == 0) return finished(curl, multi);
        if (code == CURLM_OK) code = curl.multi_poll(multi, nullptr, 0, 1000, nullptr);
        if (code != CURLM_OK) return {TransferEnd::Way::MultiFailed, CURLE_OK, code};
    }
}

TransferEnd runTransfer(const CurlLibrary& curl, CURL* easy, CancelToken& cancel) {
    MultiHandle multi(curl.multi_init(), curl.multi_cleanup);
    if (!multi) return {TransferEnd::Way::MultiFailed, CURLE_OK, CURLM_OUT_OF_MEMORY};
    if (CURLMcode added = curl.multi_add_handle(multi.get(), easy); added != CURLM_OK)
        return {TransferEnd::Way::MultiFailed, CURLE_OK, added};
    TransferEnd end = pump(curl, multi.get(), cancel);
    curl.multi_remove_handle(multi.get(), easy);
    return end;
}

HttpError cancelled() {
    return {HttpErrorKind::Cancelled, CURLE_ABORTED_BY_CALLBACK, 0, "The request was cancelled"};
}

HttpResult resultOf(const CurlLibrary& curl, CURL* easy, const TransferEnd& end, TransferSetup& setup) {
    if (end.way == TransferEnd::Way::Cancelled) return cancelled();
    if (end.way == TransferEnd::Way::MultiFailed)
        return HttpError{HttpErrorKind::Other, static_cast<int>(end.multiCode), 0, curl.multi_strerror(end.multiCode)};
    const bool cutAtLimit = end.code == CURLE_WRITE_ERROR && setup.sink.truncated;
    if (end.code != CURLE_OK && !cutAtLimit) return transferError(curl, easy, end.code, setup.detail);
    long status = 0;
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return HttpResponse{static_cast<int>(status), std::move(setup.sink.body), setup.sink.truncated};
}

class CurlHttpClient final : public HttpClient {
public:
    HttpResult get(const HttpRequest& request, CancelToken& cancel) override {
        const linux_impl::LoadedCurl& loaded = linux_impl::loadCurl();
        if (!loaded.loaded) return HttpError{HttpErrorKind::Other, CURLE_FAILED_INIT, 0, loaded.why};
        const CurlLibrary& curl = loaded.library;
        if (loaded.initResult != CURLE_OK) return libraryError(curl, loaded.initResult);
        auto url = parseHttpUrl(curl, request.url);
        if (auto* error = std::get_if<HttpError>(&url)) return std::move(*error);
        if (cancel.cancelled()) return cancelled();
        // What the easy handle points to outlives it.
        TransferSetup setup(curl);
        setup.sink.limit = request.maxBodyBytes;
        EasyHandle easy(curl.easy_init(), curl.easy_cleanup);
        if (!easy) return libraryError(curl, CURLE_FAILED_INIT);
        CURLcode refused = configure(curl, easy.get(), std::get<UrlHandle>(url).get(), request, setup);
        if (refused != CURLE_OK) return transferError(curl, easy.get(), refused, setup.detail);
        return resultOf(curl, easy.get(), runTransfer(curl, easy.get(), cancel), setup);
    }
};

}  // namespace

std::unique_ptr<HttpClient> MakeHttpClient() { return std::make_unique<CurlHttpClient>(); }

}  // namespace qr::platform
