#include "platform/linux/system_facts.h"

#include <fcntl.h>
#include <sys/utsname.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/linux/critical_processes.h"
#include "platform/linux/own_error_codes.h"
#include "platform/linux/processes.h"
#include "platform/linux/proc_parsers.h"
#include "platform/linux/proc_readers.h"
#include "platform/message_text.h"

namespace qr::platform::linux_impl {

bool machineIs64Bit(const char* machine) {
    constexpr std::array<const char*, 5> k64 = {"x86_64", "aarch64", "ppc64le", "s390x", "riscv64"};
    for (const char* name : k64)
        if (std::strcmp(machine, name) == 0) return true;
    return false;
}

std::string systemErrorText(ErrorCode code) {
    if (std::string own = ownErrorText(code); !own.empty()) return own;
    char buffer[256];
    return WithoutTrailingWhiteSpace(strerror_r(code, buffer, sizeof buffer));  // GNU form: returns the text
}

std::chrono::steady_clock::duration LinuxSystemFacts::monotonicNow() {
    return std::chrono::steady_clock::now().time_since_epoch();
}

OsVersion LinuxSystemFacts::osVersion() {
    OsVersion facts;
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        Result<std::string> content = readFileAt(AT_FDCWD, path);
        facts.osName = parseOsReleasePrettyName(content ? *content : std::string());
        if (!facts.osName.empty()) break;
    }
    if (facts.osName.empty()) facts.osName = "Linux";
    return facts;
}

BitnessFacts LinuxSystemFacts::bitness() {
    BitnessFacts facts;
    utsname names{};
    if (uname(&names) != 0) {
        facts.error = errno;
        return facts;
    }
    bool kernel64 = machineIs64Bit(names.machine);
    facts.osIs32 = !kernel64;
    facts.processIs32 = sizeof(void*) == 4;
    facts.isWow64 = facts.processIs32 && kernel64;
    return facts;
}

std::vector<CriticalProcess> LinuxSystemFacts::criticalProcesses() const { return linuxCriticalProcesses(); }

bool LinuxSystemFacts::isCriticalProcessId(std::uint32_t id) {
    if (id == 1) return true;
    // Up the chain of parents from this program; the bound only guards
    // against a chain that changes while it is read.
    std::uint32_t ancestor = static_cast<std::uint32_t>(getppid());
    for (int step = 0; step < 4096 && ancestor > 1; ++step) {
        if (ancestor == id) return true;
        const Result<std::uint32_t> parent = readParentProcessId(ancestor);
        if (!parent) break;
        ancestor = *parent;
    }
    return false;
}

}  // namespace qr::platform::linux_impl
