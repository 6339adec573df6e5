// /proc/PID/status: its Name line is the process's own choice.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/linux/proc_parsers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)qr::platform::linux_impl::parseStatus(text);
    return 0;
}
