#pragma once
// Account names of user ids, looked up once per id: a snapshot asks for the
// owner of every process, and most share a handful of users.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace qr::platform::linux_impl {

class AccountNames {
public:
    // The account name of uid, or the number when the account is unknown.
    std::string nameOf(std::uint32_t uid);

private:
    std::mutex mutex_;
    std::unordered_map<std::uint32_t, std::string> byUid_;
};

// The account name of uid, straight from the user database (no cache).
std::string lookUpAccountName(std::uint32_t uid);

}  // namespace qr::platform::linux_impl
