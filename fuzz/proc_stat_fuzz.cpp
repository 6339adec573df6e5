// /proc/PID/stat: the name is whatever the process called itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "platform/linux/proc_parsers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto stat = qr::platform::linux_impl::parseStat(text)) FUZZ_CHECK(stat->name.size() <= size);
    return 0;
}
