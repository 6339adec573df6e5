#include "platform/linux/process_command_line.h"

#include "platform/linux/proc_readers.h"

namespace qr::platform::linux_impl {

std::string joinCommandLine(std::string_view cmdline) {
    while (!cmdline.empty() && cmdline.back() == '\0') cmdline.remove_suffix(1);
    std::string joined(cmdline);
    for (char& c : joined)
        if (c == '\0') c = ' ';
    return joined;
}

Result<std::string> readCommandLine(int dirFd) {
    Result<std::string> cmdline = readFileAt(dirFd, "cmdline");
    if (!cmdline) return cmdline;
    return joinCommandLine(*cmdline);
}

}  // namespace qr::platform::linux_impl
