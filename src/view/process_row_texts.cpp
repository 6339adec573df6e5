#include "view/process_row_texts.h"

#include <algorithm>
#include <cstdio>

#include "engine/bitness_text.h"
#include "format/value_format.h"

namespace qr {

std::string FormatCpuClock(std::uint64_t duration) {
    const std::uint64_t seconds = duration / 10'000'000ULL;
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02u:%02u", static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
    return text;
}

std::string FormatCpuShare(int tenths) {
    if (tenths < 0) return {};
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

ProcessRow RowFromEntry(const ProcessEntry& entry, bool osIs64Bit, const TimeZone& zone) {
    ProcessRow row;
    auto& t = row.texts;
    auto& n = row.numbers;
    t[kNameColumn] = entry.name;
    t[kIdColumn] = std::to_string(entry.processId);
    n[kIdColumn] = entry.processId;
    t[kBitnessColumn] = BitnessText(osIs64Bit, entry.isWow64);
    t[kOwnerColumn] = entry.owner;
    t[kPathColumn] = entry.accessDenied && entry.path.empty() ? std::string(kAccessDeniedPath) : entry.path;
    t[kCpuColumn] = FormatCpuShare(entry.cpuTenths);
    n[kCpuColumn] = entry.cpuTenths;
    const auto cpu = static_cast<std::uint64_t>((entry.kernelTime + entry.userTime).count());
    t[kCpuTimeColumn] = FormatCpuClock(cpu);
    n[kCpuTimeColumn] = static_cast<std::int64_t>(cpu);
    t[kWorkingSetColumn] = FormatByteSize(entry.workingSet);
    n[kWorkingSetColumn] = static_cast<std::int64_t>(entry.workingSet);
    t[kPrivateBytesColumn] = FormatByteSize(entry.privateBytes);
    n[kPrivateBytesColumn] = static_cast<std::int64_t>(entry.privateBytes);
    t[kThreadsColumn] = entry.threads != 0 ? std::to_string(entry.threads) : std::string();
    n[kThreadsColumn] = entry.threads;
    t[kParentIdColumn] = std::to_string(entry.parentId);
    n[kParentIdColumn] = entry.parentId;
    t[kStartedColumn] = entry.creationTime ? FormatFileDate(*entry.creationTime, zone) : std::string();
    n[kStartedColumn] = entry.creationTime ? entry.creationTime->time_since_epoch().count() : 0;
    t[kCommandLineColumn] = entry.commandLine;
    row.processId = entry.processId;
    row.startTime = entry.startTime;
    row.parentId = entry.parentId;
    // 0 stays for "unknown": a start read is at least 1.
    if (entry.creationTime)
        row.created = static_cast<std::uint64_t>(std::max<std::int64_t>(entry.creationTime->time_since_epoch().count(), 1));
    row.refused = entry.accessDenied;
    return row;
}

}  // namespace qr
