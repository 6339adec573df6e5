#pragma once
// Whether an executable is a 32-bit ELF file, read once per file: many
// processes share one executable, and the snapshot asks for each of them.

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "platform/result.h"

namespace qr::platform::linux_impl {

class ElfClassCache {
public:
    // The exe of the process whose /proc directory is dirFd is a 32-bit ELF.
    Result<bool> is32Bit(int dirFd);

private:
    std::mutex mutex_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, bool> byFile_;  // (device, inode)
};

}  // namespace qr::platform::linux_impl
