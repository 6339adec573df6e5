#include "platform/linux/account_names.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace qr::platform::linux_impl {

std::string lookUpAccountName(std::uint32_t uid) {
    std::vector<char> buffer(1024);
    for (int attempt = 0; attempt < 8; ++attempt) {
        passwd entry{};
        passwd* found = nullptr;
        int rc = getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc == 0 && found != nullptr && found->pw_name != nullptr) return found->pw_name;
        break;
    }
    return std::to_string(uid);
}

std::string AccountNames::nameOf(std::uint32_t uid) {
    std::lock_guard lock(mutex_);
    auto found = byUid_.find(uid);
    if (found != byUid_.end()) return found->second;
    std::string name = lookUpAccountName(uid);
    byUid_.emplace(uid, name);
    return name;
}

}  // namespace qr::platform::linux_impl
