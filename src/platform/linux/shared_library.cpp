#include "platform/linux/shared_library.h"

#include <dlfcn.h>

namespace qr::platform::linux_impl {
namespace {

class SharedLibrary final : public ProgramLibrary {
public:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    // Never closed: the toolkit in it registers exit handlers that run after
    // this object is gone.
    void* symbol(const std::string& name) override { return dlsym(handle_, name.c_str()); }

private:
    void* handle_;
};

}  // namespace

ProgramLibraryOpen openSharedLibrary(const std::string& path) {
    ProgramLibraryOpen opened;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        opened.error = reason != nullptr ? reason : path;
        return opened;
    }
    opened.library = std::make_unique<SharedLibrary>(handle);
    return opened;
}

}  // namespace qr::platform::linux_impl
