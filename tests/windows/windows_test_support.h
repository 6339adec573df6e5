#pragma once
// Pieces the Windows platform tests share: a registry key of the test's own
// below the current user's root, removed with everything in it, and a helper
// copied into a scratch folder under a name of the test's choosing.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>

#include "child_process.h"
#include "platform/platform.h"
#include "scratch_folder.h"

namespace qr::test {

// "Software\QuietreaperTests\<process id>-<n>", made on construction.
class ScopedRegistryKey {
public:
    static constexpr const char* kParent = "Software\\QuietreaperTests";
    ScopedRegistryKey() {
        static std::atomic<int> counter{0};
        path_ = std::string(kParent) + "\\" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++counter);
    }
    // The parent goes too once no other test's key is left in it.
    ~ScopedRegistryKey() {
        RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, path_.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, kParent);
    }
    ScopedRegistryKey(const ScopedRegistryKey&) = delete;
    ScopedRegistryKey& operator=(const ScopedRegistryKey&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Case-insensitive comparison, as Windows compares paths.
inline bool SamePath(const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) == 0; }

// The full path with backslashes, as the system writes it.
inline std::string FullPath(const std::string& path) {
    char full[MAX_PATH] = {};
    DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(full, length) : path;
}

}  // namespace qr::test
