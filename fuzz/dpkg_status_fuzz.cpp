// dpkg's status file and a package's copyright file, which any package
// installed from anywhere writes into.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/linux/dpkg_status.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace li = qr::platform::linux_impl;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& [key, package] : li::parseDpkgStatus(text)) (void)li::versionParts(package.version);
    (void)li::firstCopyrightLine(text);
    (void)li::versionParts(text);
    return 0;
}
