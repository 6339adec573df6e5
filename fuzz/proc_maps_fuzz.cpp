// /proc/PID/maps: the mapped file names are any the process chose.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/linux/mapped_modules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto files = qr::platform::linux_impl::parseMappedFiles(text);
    for (const std::string& file : files) FUZZ_CHECK(file.size() <= size);
    const std::string executable = files.empty() ? std::string("/bin/x") : files.back();
    const auto modules = qr::platform::linux_impl::modulesOf(files, executable);
    FUZZ_CHECK(modules.size() == files.size());
    return 0;
}
