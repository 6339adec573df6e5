#include "platform/linux/process_sampler.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>

#include "platform/linux/proc_parsers.h"
#include "platform/linux/process_command_line.h"

namespace qr::platform::linux_impl {
namespace {

// Reads a small file below /proc into buffer; its length, or -1 with errno.
long readSmall(int procFd, const char* name, char* buffer, std::size_t size) {
    int fd = openat(procFd, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    ssize_t length = read(fd, buffer, size);
    const int error = errno;
    close(fd);
    errno = error;
    return length;
}

bool nextNumber(std::string_view& text, std::uint64_t& value) {
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return false;
    text.remove_prefix(start);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

}  // namespace

bool parseStatm(std::string_view text, std::uint64_t& residentPages, std::uint64_t& sharedPages) {
    std::uint64_t size = 0;
    return nextNumber(text, size) && nextNumber(text, residentPages) && nextNumber(text, sharedPages);
}

SystemProcessSampler::SystemProcessSampler(int procFd) : procFd_(procFd) {
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    processors_ = online > 0 ? static_cast<unsigned>(online) : 1;
    const long page = sysconf(_SC_PAGESIZE);
    pageSize_ = page > 0 ? static_cast<std::uint64_t>(page) : 4096;
    const long ticks = sysconf(_SC_CLK_TCK);
    ticksPerSecond_ = ticks > 0 ? static_cast<std::uint64_t>(ticks) : 100;
}

Result<ProcessSample> SystemProcessSampler::Sample(std::uint32_t id, bool withSwap) {
    using R = Result<ProcessSample>;
    // A stat line is below 1 KiB even with a 64-byte name; statm is short.
    char buffer[1024];
    char name[40];
    std::snprintf(name, sizeof name, "%u/stat", id);
    long length = readSmall(procFd_, name, buffer, sizeof buffer);
    if (length < 0) return R::Failure(errno == ENOENT ? ESRCH : errno);
    const std::optional<ProcStat> stat = parseStat(std::string_view(buffer, static_cast<std::size_t>(length)));
    if (!stat) return R::Failure(ESRCH);  // cut short: it ended while read

    ProcessSample sample;
    sample.instance = stat->startTicks;
    sample.kernelTime = stat->systemTicks * 10'000'000ULL / ticksPerSecond_;
    sample.userTime = stat->userTicks * 10'000'000ULL / ticksPerSecond_;
    sample.threads = stat->threads;
    sample.parentId = stat->parentId;

    std::snprintf(name, sizeof name, "%u/statm", id);
    length = readSmall(procFd_, name, buffer, sizeof buffer);
    std::uint64_t resident = 0, shared = 0;
    if (length > 0 && parseStatm(std::string_view(buffer, static_cast<std::size_t>(length)), resident, shared)) {
        sample.workingSet = resident * pageSize_;
        // Shared pages are the file-backed and shared-memory ones.
        sample.privateBytes = (resident > shared ? resident - shared : 0) * pageSize_;
    }
    if (withSwap) {
        std::snprintf(name, sizeof name, "%u/status", id);
        char status[4096];
        length = readSmall(procFd_, name, status, sizeof status);
        if (length > 0)
            if (auto parsed = parseStatus(std::string_view(status, static_cast<std::size_t>(length))))
                sample.swapped = parsed->vmSwap;
    }
    return sample;
}

Result<std::string> SystemProcessSampler::CommandLine(std::uint32_t id) {
    char name[16];
    std::snprintf(name, sizeof name, "%u", id);
    const int dirFd = openat(procFd_, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return Result<std::string>::Failure(errno == ENOENT ? ESRCH : errno);
    Result<std::string> line = readCommandLine(dirFd);
    close(dirFd);
    return line;
}

}  // namespace qr::platform::linux_impl
