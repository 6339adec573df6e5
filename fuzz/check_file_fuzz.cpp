// The update check file, downloaded from the web host.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "update/check_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qr::CheckFileValues values;
    (void)qr::ReadCheckFile(text, values);
    (void)qr::CheckFileInteger(text);
    return 0;
}
