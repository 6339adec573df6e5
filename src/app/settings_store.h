#pragma once
// The program's persistent settings: named string and 32-bit values under
// one per-user key. Each call opens the key, does one read or write and
// closes it again; nothing is cached. The key is made by installation only,
// so where it is missing every read and every write fails.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace qr {

inline constexpr const char* kSettingsKey = "Software\\Velmor\\Velmor Quietreaper\\Parameters";

// Room for one string value, its terminating zero included: 499 characters.
inline constexpr std::size_t kSettingBufferBytes = 500;

// Each returns the system's error code, 0 on success. A failed read leaves
// the output unchanged, so callers set their default first.
int ReadString(platform::Platform& platform, const std::string& key, const std::string& name, std::string& out);
int ReadDword(platform::Platform& platform, const std::string& key, const std::string& name, std::uint32_t& out);
// A text that does not fit the 500-byte buffer is refused (the platform's
// "more data" code) and the stored value stays as it was.
int WriteString(platform::Platform& platform, const std::string& key, const std::string& name,
                const std::string& text, std::uint32_t type);
int WriteDword(platform::Platform& platform, const std::string& key, const std::string& name, std::uint32_t value,
               std::uint32_t type);

// The same over the system platform.
int ReadString(const std::string& key, const std::string& name, std::string& out);
int ReadDword(const std::string& key, const std::string& name, std::uint32_t& out);
int WriteString(const std::string& key, const std::string& name, const std::string& text, std::uint32_t type);
int WriteDword(const std::string& key, const std::string& name, std::uint32_t value, std::uint32_t type);

}  // namespace qr
