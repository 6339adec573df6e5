// /proc/PID/cmdline: arguments any process may rewrite.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "platform/linux/process_command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(qr::platform::linux_impl::joinCommandLine(text).size() <= size);
    return 0;
}
