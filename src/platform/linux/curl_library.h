#pragma once
// libcurl opened with the dynamic loader when the first request is made. The
// library and the thirty libraries it needs (TLS, Kerberos, LDAP, ...) cost
// a command-line run and the window's start a tenth of their loading time,
// yet most runs never make a request.

#include <curl/curl.h>

#include <string>

namespace qr::platform::linux_impl {

// The functions the HTTP client calls, bound from the loaded library.
struct CurlLibrary {
    CURLcode (*global_init)(long flags) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    void (*free)(void*) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*) = nullptr;
    CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    const char* (*multi_strerror)(CURLMcode) = nullptr;
    CURLU* (*url)() = nullptr;
    void (*url_cleanup)(CURLU*) = nullptr;
    CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int) = nullptr;
    CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int) = nullptr;
};

// The library, loaded and set up for the process on the first call (from
// any thread) and kept for the life of the process. When it cannot be
// loaded, loaded is false and why says what failed.
struct LoadedCurl {
    bool loaded = false;
    CurlLibrary library;
    CURLcode initResult = CURLE_FAILED_INIT;
    std::string why;
};
const LoadedCurl& loadCurl();

}  // namespace qr::platform::linux_impl
