#include "platform/linux/proc_parsers.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/linux/text_lines.h"

namespace qr::platform::linux_impl {
namespace {

// Splits off the next space-separated field of text.
std::string_view nextField(std::string_view& text) {
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    std::size_t end = text.find(' ');
    std::string_view field = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    return field;
}

std::optional<std::uint64_t> toNumber(std::string_view field) {
    std::uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || ptr == field.data()) return std::nullopt;
    return value;
}

// The first number in a status value such as "\t  1234 kB".
std::uint64_t leadingNumber(std::string_view value) {
    std::size_t start = value.find_first_not_of(" \t");
    if (start == std::string_view::npos) return 0;
    value.remove_prefix(start);
    return toNumber(value.substr(0, value.find_first_of(" \t\n"))).value_or(0);
}

constexpr std::array<std::string_view, 16> kPseudoFileSystems = {
    "proc",     "sysfs",      "cgroup", "cgroup2", "devpts",    "mqueue",    "debugfs", "tracefs",
    "securityfs", "pstore",   "bpf",    "configfs", "fusectl",  "hugetlbfs", "autofs",  "binfmt_misc"};

bool isPseudoFileSystem(std::string_view type) {
    return std::find(kPseudoFileSystems.begin(), kPseudoFileSystems.end(), type) != kPseudoFileSystems.end();
}

}  // namespace

std::optional<ProcStat> parseStat(std::string_view text) {
    std::size_t open = text.find('(');
    std::size_t close = text.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;

    ProcStat stat;
    stat.name = std::string(text.substr(open + 1, close - open - 1));
    std::string_view rest = text.substr(close + 1);
    // Fields after the name, counted from 0: state is field 3 of the file.
    // Up to rss (field 24) must be there, so a file cut inside starttime
    // is not taken for a shorter number.
    std::array<std::string_view, 22> fields{};
    for (auto& field : fields) {
        field = nextField(rest);
        if (field.empty()) return std::nullopt;
    }
    stat.state = fields[0][0];
    auto ppid = toNumber(fields[1]);
    auto minflt = toNumber(fields[7]);
    auto majflt = toNumber(fields[9]);
    auto utime = toNumber(fields[11]);
    auto stime = toNumber(fields[12]);
    auto start = toNumber(fields[19]);
    auto threads = toNumber(fields[17]);
    auto flags = toNumber(fields[6]);
    if (!flags || !threads || !ppid || !minflt || !majflt || !utime || !stime || !start) return std::nullopt;
    stat.parentId = static_cast<std::uint32_t>(*ppid);
    stat.minorFaults = *minflt;
    stat.majorFaults = *majflt;
    stat.userTicks = *utime;
    stat.systemTicks = *stime;
    stat.startTicks = *start;
    stat.threads = static_cast<std::uint32_t>(*threads);
    constexpr std::uint64_t kKernelThreadFlag = 0x00200000;  // PF_KTHREAD
    stat.kernelThread = (*flags & kKernelThreadFlag) != 0;
    return stat;
}

std::optional<ProcStatus> parseStatus(std::string_view text) {
    ProcStatus status;
    bool sawUid = false;
    bool sawThreads = false;
    while (!text.empty()) {
        std::string_view line = nextLine(text);
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view key = line.substr(0, colon);
        std::string_view value = line.substr(colon + 1);
        constexpr std::uint64_t kB = 1024;
        if (key == "Uid") {
            // Real, effective, saved, file system: the first is the owner.
            status.realUid = static_cast<std::uint32_t>(leadingNumber(value));
            sawUid = value.find_first_of("0123456789") != std::string_view::npos;
        } else if (key == "Threads") {
            sawThreads = true;
        } else if (key == "VmPeak") {
            status.vmPeak = leadingNumber(value) * kB;
        } else if (key == "VmHWM") {
            status.vmHwm = leadingNumber(value) * kB;
        } else if (key == "VmRSS") {
            status.vmRss = leadingNumber(value) * kB;
        } else if (key == "RssAnon") {
            status.rssAnon = leadingNumber(value) * kB;
        } else if (key == "VmPTE") {
            status.vmPte = leadingNumber(value) * kB;
        } else if (key == "VmSwap") {
            status.vmSwap = leadingNumber(value) * kB;
        }
    }
    if (!sawUid || !sawThreads) return std::nullopt;
    return status;
}

std::string processNameFrom(std::string_view comm, std::string_view cmdline) {
    // The kernel's name holds at most TASK_COMM_LEN - 1 bytes.
    constexpr std::size_t kCommBytes = 15;
    const std::string_view first = cmdline.substr(0, cmdline.find('\0'));
    const std::size_t slash = first.rfind('/');
    const std::string_view base = slash == std::string_view::npos ? first : first.substr(slash + 1);
    if (comm.size() == kCommBytes && base.size() > kCommBytes && base.substr(0, kCommBytes) == comm)
        return std::string(base);
    return std::string(comm);
}

std::string_view stripDeletedSuffix(std::string_view linkTarget) {
    constexpr std::string_view kDeleted = " (deleted)";
    if (linkTarget.size() > kDeleted.size() && linkTarget.ends_with(kDeleted))
        linkTarget.remove_suffix(kDeleted.size());
    return linkTarget;
}

bool cgroupIsService(std::string_view text) {
    // Lines are "hierarchy:controllers:path".
    while (!text.empty()) {
        std::string_view line = nextLine(text);
        std::size_t first = line.find(':');
        if (first == std::string_view::npos) continue;
        std::size_t second = line.find(':', first + 1);
        if (second == std::string_view::npos) continue;
        if (line.substr(second + 1).ends_with(".service")) return true;
    }
    return false;
}

std::string unescapeOctal(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        auto isOctal = [&](std::size_t k) { return k < field.size() && field[k] >= '0' && field[k] <= '7'; };
        if (field[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

std::vector<DriveMapping> parseMountInfo(std::string_view text, std::size_t maxEntries) {
    std::vector<DriveMapping> mappings;
    while (!text.empty() && mappings.size() < maxEntries) {
        std::string_view line = nextLine(text);

        // id parent major:minor root mountpoint options [optional...] - type source super
        std::array<std::string_view, 5> head{};
        for (auto& field : head) field = nextField(line);
        if (head[4].empty()) continue;
        std::string_view field;
        do {
            field = nextField(line);
        } while (!field.empty() && field != "-");
        if (field != "-") continue;
        std::string_view type = nextField(line);
        std::string_view source = nextField(line);
        if (type.empty() || isPseudoFileSystem(type)) continue;

        DriveMapping mapping;
        mapping.drive = unescapeOctal(head[4]);
        mapping.target = mapping.drive;
        mapping.source = unescapeOctal(source);
        mappings.push_back(std::move(mapping));
    }
    return mappings;
}

std::string parseOsReleasePrettyName(std::string_view text) {
    while (!text.empty()) {
        std::string_view line = nextLine(text);
        constexpr std::string_view kKey = "PRETTY_NAME=";
        if (!line.starts_with(kKey)) continue;
        std::string_view value = line.substr(kKey.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.remove_suffix(1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            char quote = value.front();
            value = value.substr(1, value.size() - 2);
            std::string out;
            for (std::size_t i = 0; i < value.size(); ++i) {
                // Shell-style: a backslash escapes the next character inside double quotes.
                if (quote == '"' && value[i] == '\\' && i + 1 < value.size()) ++i;
                out.push_back(value[i]);
            }
            return out;
        }
        return std::string(value);
    }
    return {};
}

}  // namespace qr::platform::linux_impl
