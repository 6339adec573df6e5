// The command line: the input is split at zero bytes into the arguments.
// Every name taken is one of the arguments, at most the most names.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/cmd_line_info.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args{"quietreaper"};
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());

    qr::CQuietreaperCmdLineInfo info;
    info.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    FUZZ_CHECK(info.nameCount >= 0 && info.nameCount <= qr::CQuietreaperCmdLineInfo::kMaxNames);
    for (int i = 0; i < info.nameCount; ++i) {
        const std::string& name = info.processNames[static_cast<std::size_t>(i)];
        FUZZ_CHECK(std::find(args.begin() + 1, args.end(), name) != args.end());
    }
    return 0;
}
