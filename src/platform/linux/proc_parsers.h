#pragma once
// Parsers for the text files of /proc and /etc. Pure functions over the file
// content, so they can be tested with small fixtures.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/proc_data.h"
#include "platform/platform.h"

namespace qr::platform::linux_impl {

// /proc/PID/stat. The name may hold spaces and ')', so the fields are taken
// after the LAST ')'. Empty when the file is cut short.
std::optional<ProcStat> parseStat(std::string_view text);

// /proc/PID/status. Empty when the Uid or Threads line is missing (a file cut
// short before them).
std::optional<ProcStatus> parseStatus(std::string_view text);

// The name of a process whose executable link may not be read: the kernel's
// name from /proc/PID/stat (comm), which the kernel cuts at 15 bytes, or the
// base name of the first argument of /proc/PID/cmdline when it starts with
// those 15 bytes (the name the executable had, not cut).
std::string processNameFrom(std::string_view comm, std::string_view cmdline);

// The exe link of a process whose file was deleted ends in " (deleted)".
std::string_view stripDeletedSuffix(std::string_view linkTarget);

// /proc/PID/cgroup: true when a cgroup path ends in ".service" (a process
// that a system service unit runs).
bool cgroupIsService(std::string_view text);

// /proc/self/mountinfo in table order, pseudo file systems left out, at most
// maxEntries. drive = target = mount point, source = mount source.
std::vector<DriveMapping> parseMountInfo(std::string_view text, std::size_t maxEntries);

// The PRETTY_NAME of an os-release file, unquoted; empty when there is none.
std::string parseOsReleasePrettyName(std::string_view text);

// Undoes the octal escapes (\040 for a space) of /proc mount tables.
std::string unescapeOctal(std::string_view field);

}  // namespace qr::platform::linux_impl
