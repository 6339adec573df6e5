// Desktop entry files, which any user or package may put in place.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "platform/linux/desktop_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace li = qr::platform::linux_impl;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const li::DesktopEntry entry = li::parseDesktopEntry(text);
    FUZZ_CHECK(entry.execProgram.size() <= size);
    FUZZ_CHECK(li::firstExecWord(text).size() <= size);
    return 0;
}
