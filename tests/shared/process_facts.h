#pragma once
// Facts about a running process that a test checks what the program shows
// against, read the system's own way: a POSIX (/proc) and a Windows form
// (process_facts_posix.cpp, process_facts_windows.cpp).

#include <cstdint>

namespace qr::test {

// The process's resident memory (its working set) in bytes; 0 when it
// cannot be read.
std::uint64_t ResidentBytes(std::uint32_t pid);

// Whether the process has ended; one that has ended but is not reaped yet
// (a zombie) counts as ended.
bool HasEnded(std::uint32_t pid);

}  // namespace qr::test
