// The settings key file, which a person may edit by hand. What it reads is
// written back and read again as the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/linux/key_file_format.h"

namespace li = qr::platform::linux_impl;

namespace {

bool SameValues(const std::vector<li::NamedSetting>& a, const std::vector<li::NamedSetting>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].value.type != b[i].value.type || a[i].value.bytes != b[i].value.bytes)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<li::NamedSetting> read = li::decodeKeyFile(text);
    FUZZ_CHECK(SameValues(li::decodeKeyFile(li::encodeKeyFile(read)), read));
    return 0;
}
