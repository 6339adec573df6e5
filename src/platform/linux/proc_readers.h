#pragma once
// Readers of one process's /proc files, one function per file. Each works
// from the process's own directory descriptor (/proc/PID opened O_PATH), so
// every read reaches the process that was opened, never a reused id.

#include <cstdint>
#include <string>

#include "platform/linux/proc_data.h"
#include "platform/result.h"

namespace qr::platform::linux_impl {

// Opens /proc/PID (O_PATH | O_DIRECTORY); -1 with errno set on failure.
int openProcessDirectory(std::uint32_t id);

// Reads from fd to the end of the file; errno on failure.
Result<std::string> readAll(int fd);
// Reads a whole small file below dirFd; errno on failure.
Result<std::string> readFileAt(int dirFd, const char* name);

Result<ProcStat> readStat(int dirFd);
Result<ProcStatus> readStatus(int dirFd);
// Target of the exe link without a " (deleted)" suffix. Kernel threads have
// none (ENOENT); another user's process refuses it (EACCES). link may name
// the link from another folder ("PID/exe" from /proc).
Result<std::string> readExe(int dirFd, const char* link = "exe");
// Number of open file descriptors (entries of fd/).
Result<std::uint32_t> countFds(int dirFd);
Result<std::string> readCgroup(int dirFd);

}  // namespace qr::platform::linux_impl
