#pragma once
// A file's attribute record as the file data page shows it: how the file
// is marked and what kind of file it is, as named facts, three times and
// the size. Each system maps its own flags to the facts.

#include <cstdint>
#include <initializer_list>

#include "platform/time_units.h"

namespace qr::platform {

enum class FileAttribute : std::uint8_t {
    ReadOnly,           // may not be written
    Hidden,             // left out of ordinary listings (a dot name on Linux)
    System,             // belongs to the operating system
    Directory,          // a folder
    Archive,            // marked for the next backup
    Device,             // a device rather than stored data
    Normal,             // none of the other facts holds
    Temporary,          // kept only for a while
    Sparse,             // unwritten stretches take no room
    ReparsePoint,       // the file system redirects it (a symbolic link)
    Compressed,         // stored compressed
    Offline,            // its data is held elsewhere for now
    NotContentIndexed,  // left out of the index of file contents
    Encrypted,          // stored encrypted
    Virtual,            // made up by the system, not stored
};

// The facts that hold for a file.
class FileAttributes {
public:
    constexpr FileAttributes() = default;
    constexpr FileAttributes(std::initializer_list<FileAttribute> facts) {
        for (FileAttribute fact : facts) add(fact);
    }

    constexpr bool has(FileAttribute fact) const { return (bits_ & bit(fact)) != 0; }
    constexpr FileAttributes& add(FileAttribute fact) {
        bits_ |= bit(fact);
        return *this;
    }
    constexpr bool empty() const { return bits_ == 0; }
    friend constexpr bool operator==(FileAttributes, FileAttributes) = default;

private:
    static constexpr std::uint32_t bit(FileAttribute fact) { return 1u << static_cast<unsigned>(fact); }
    std::uint32_t bits_ = 0;
};

struct FileAttributeData {
    FileAttributes attributes;
    Instant creationTime{};
    Instant lastAccessTime{};
    Instant lastWriteTime{};
    std::uint64_t size = 0;  // bytes
};

}  // namespace qr::platform
