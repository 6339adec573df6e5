#pragma once
// A file's attribute record as the file data page shows it: the system's
// attribute flags, three times and the size.

#include <cstdint>

namespace qr::platform {

// The attribute flags, in the system's (Windows') values.
inline constexpr std::uint32_t kFileAttributeReadonly = 0x1;
inline constexpr std::uint32_t kFileAttributeHidden = 0x2;
inline constexpr std::uint32_t kFileAttributeSystem = 0x4;
inline constexpr std::uint32_t kFileAttributeDirectory = 0x10;
inline constexpr std::uint32_t kFileAttributeArchive = 0x20;
inline constexpr std::uint32_t kFileAttributeDevice = 0x40;
inline constexpr std::uint32_t kFileAttributeNormal = 0x80;
inline constexpr std::uint32_t kFileAttributeTemporary = 0x100;
inline constexpr std::uint32_t kFileAttributeSparseFile = 0x200;
inline constexpr std::uint32_t kFileAttributeReparsePoint = 0x400;
inline constexpr std::uint32_t kFileAttributeCompressed = 0x800;
inline constexpr std::uint32_t kFileAttributeOffline = 0x1000;
inline constexpr std::uint32_t kFileAttributeNotContentIndexed = 0x2000;
inline constexpr std::uint32_t kFileAttributeEncrypted = 0x4000;
inline constexpr std::uint32_t kFileAttributeVirtual = 0x10000;

struct FileAttributeData {
    std::uint32_t attributes = 0;
    std::uint64_t creationTime = 0;    // 100-ns units since 1601-01-01 UTC
    std::uint64_t lastAccessTime = 0;  // 100-ns units since 1601-01-01 UTC
    std::uint64_t lastWriteTime = 0;   // 100-ns units since 1601-01-01 UTC
    std::uint64_t size = 0;            // bytes
};

}  // namespace qr::platform
