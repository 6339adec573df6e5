#include "platform/linux/curl_library.h"

#include <dlfcn.h>

namespace qr::platform::linux_impl {
namespace {

// The soname of the libcurl the program was built against.
constexpr const char* kCurlSoname = "libcurl.so.4";

template <typename Function>
bool bind(void* handle, const char* name, Function& function, std::string& why) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr && why.empty()) why = std::string("libcurl lacks ") + name;
    return function != nullptr;
}

LoadedCurl load() {
    LoadedCurl loaded;
    // Never closed: the process-wide set-up stays, as with a linked library.
    void* handle = dlopen(kCurlSoname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = dlerror();
        loaded.why = std::string("libcurl could not be loaded: ") + (error != nullptr ? error : kCurlSoname);
        return loaded;
    }
    CurlLibrary& library = loaded.library;
    std::string why;
    bool all = true;
    all &= bind(handle, "curl_global_init", library.global_init, why);
    all &= bind(handle, "curl_easy_init", library.easy_init, why);
    all &= bind(handle, "curl_easy_cleanup", library.easy_cleanup, why);
    all &= bind(handle, "curl_easy_setopt", library.easy_setopt, why);
    all &= bind(handle, "curl_easy_getinfo", library.easy_getinfo, why);
    all &= bind(handle, "curl_easy_strerror", library.easy_strerror, why);
    all &= bind(handle, "curl_free", library.free, why);
    all &= bind(handle, "curl_slist_append", library.slist_append, why);
    all &= bind(handle, "curl_slist_free_all", library.slist_free_all, why);
    all &= bind(handle, "curl_multi_init", library.multi_init, why);
    all &= bind(handle, "curl_multi_cleanup", library.multi_cleanup, why);
    all &= bind(handle, "curl_multi_add_handle", library.multi_add_handle, why);
    all &= bind(handle, "curl_multi_remove_handle", library.multi_remove_handle, why);
    all &= bind(handle, "curl_multi_perform", library.multi_perform, why);
    all &= bind(handle, "curl_multi_poll", library.multi_poll, why);
    all &= bind(handle, "curl_multi_wakeup", library.multi_wakeup, why);
    all &= bind(handle, "curl_multi_info_read", library.multi_info_read, why);
    all &= bind(handle, "curl_multi_strerror", library.multi_strerror, why);
    all &= bind(handle, "curl_url", library.url, why);
    all &= bind(handle, "curl_url_cleanup", library.url_cleanup, why);
    all &= bind(handle, "curl_url_set", library.url_set, why);
    all &= bind(handle, "curl_url_get", library.url_get, why);
    if (!all) {
        loaded.why = why;
        return loaded;
    }
    loaded.loaded = true;
    loaded.initResult = library.global_init(CURL_GLOBAL_DEFAULT);
    return loaded;
}

}  // namespace

const LoadedCurl& loadCurl() {
    // Once for the process, whichever thread asks first.
    static const LoadedCurl loaded = load();
    return loaded;
}

}  // namespace qr::platform::linux_impl
