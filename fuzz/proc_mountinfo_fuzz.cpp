// /proc/self/mountinfo: mount points a user may name (FUSE, removable
// media), and os-release, which a package may write.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "platform/linux/proc_parsers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace li = qr::platform::linux_impl;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(li::parseMountInfo(text, 24).size() <= 24);
    (void)li::parseOsReleasePrettyName(text);
    (void)li::cgroupIsService(text);
    FUZZ_CHECK(li::unescapeOctal(text).size() <= size);
    return 0;
}
