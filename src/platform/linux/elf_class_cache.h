#pragma once
// Whether an executable is a 32-bit ELF file, read once per file: many
// processes share one executable, and the snapshot asks for each of them.

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "platform/result.h"

namespace qr::platform::linux_impl {

class ElfClassCache {
public:
    // limit: how many files it keeps; past it, it starts afresh, so that a
    // program running for months among ever new executables (build trees,
    // unpacked installers) does not grow with each of them.
    explicit ElfClassCache(std::size_t limit = 4096) : limit_(limit) {}

    // The exe of the process whose /proc directory is dirFd is a 32-bit ELF.
    Result<bool> is32Bit(int dirFd);
    std::size_t size();

private:
    const std::size_t limit_;
    std::mutex mutex_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, bool> byFile_;  // (device, inode)
};

}  // namespace qr::platform::linux_impl
