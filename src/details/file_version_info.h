#pragma once
// CFileVersionInfo: reads a file's version resource through the platform
// and answers its string values in the first translation.

#include <array>
#include <optional>
#include <string>

#include "platform/details_readers.h"

namespace qr {

// The ten standard string values, in the order the version page shows them.
inline constexpr std::array<const char*, 10> kVersionStringKeys = {
    "OriginalFilename", "InternalName", "FileDescription", "FileVersion",     "ProductName",
    "ProductVersion",   "CompanyName",  "LegalCopyright",  "LegalTrademarks", "Comments"};

class CFileVersionInfo {
public:
    explicit CFileVersionInfo(platform::DetailsReaders& readers) : readers_(readers) {}

    // Loads path's resource and chooses its first translation. On false,
    // LastError() is the system's code, for the caller to report.
    bool Open(const std::string& path);

    // The string value of key in the chosen translation; empty when the
    // file does not define it or nothing is loaded.
    std::string QueryValue(const std::string& key) const;

    // The path whose resource is loaded; empty while none is.
    const std::string& FileName() const { return fileName_; }
    // "\StringFileInfo\" with the translation's language and code page as
    // eight lower-case hexadecimal digits and a backslash.
    const std::string& SubBlockPrefix() const { return prefix_; }
    const std::optional<platform::FixedFileInfo>& FixedInfo() const { return resource_.fixed; }
    platform::ErrorCode LastError() const { return lastError_; }

private:
    platform::DetailsReaders& readers_;
    std::string fileName_;
    std::string prefix_;
    platform::FileVersionResource resource_;
    platform::ErrorCode lastError_ = 0;
};

}  // namespace qr
