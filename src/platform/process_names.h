#pragma once
// The cheapest listing of the running processes: ids, parents and the
// system's own short names, read without opening any process. A scan pass
// decides from it which few processes it opens; everything else costs it
// one small read.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/result.h"

namespace qr::platform {

// One process as the listing reads it.
struct NamedProcess {
    std::uint32_t id = 0;
    std::uint32_t parentId = 0;
    // With the id, tells this instance from a later process of the same id
    // (clock ticks since boot on Linux); not the identity a kill acts on.
    std::uint64_t startMark = 0;
    // The system's short name (the kernel cuts it at 15 bytes on Linux). It
    // is set from the program's file name at each exec, but the process may
    // change it, and a program started through a link of another name has
    // that name: the image decides what the snapshot calls the process.
    std::string shortName;
};

// What the snapshot's name is made from: the image path (converted to the
// snapshot's form as any image path is), or, where the image may not be
// read, the name the system still shows.
struct NameSource {
    bool hasImage = false;
    std::string text;
};

class ProcessNames {
public:
    virtual ~ProcessNames() = default;
    // Every running process into list, whose slots and strings are reused.
    virtual Status list(std::vector<NamedProcess>& list) = 0;
    // What names process, read without opening it; a failure for one that
    // has neither (a kernel thread) or has ended.
    virtual Result<NameSource> nameSource(const NamedProcess& process) = 0;
};

// The system's listing; null where the system has none cheaper than the
// snapshot's own, which the scan then uses.
std::unique_ptr<ProcessNames> OpenProcessNames();

}  // namespace qr::platform
