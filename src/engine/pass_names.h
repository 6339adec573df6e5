#pragma once
// The running processes as a scan pass decides from them: id, parent and
// the name the quick snapshot would give, read without opening processes
// where the system has a names-only listing. A name is made from the
// image once per process instance and kept while its short name and start
// mark stay, so a pass reads one small file per process; an exec changes
// the short name and brings a new look at the image.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/process_entry.h"
#include "platform/process_names.h"

namespace qr {

class ProcessEngine;

struct PassProcess {
    std::uint32_t id = 0;
    std::uint32_t parentId = 0;  // 0 when not known
    std::string name;
};

class PassNames {
public:
    explicit PassNames(ProcessEngine& engine) : engine_(engine) {}

    // Reads the running processes again; false (and nothing listed) when
    // they could not be listed.
    bool Read();
    const std::vector<PassProcess>& processes() const { return processes_; }
    // The process of that id in the last read, or null.
    const PassProcess* Find(std::uint32_t id) const;

private:
    void ReadListed(platform::ProcessNames& names);
    // Without a names-only listing: each process read as the quick
    // snapshot reads it, into storage of its own (the table stays as the
    // list shows it).
    void ReadOpened();
    const std::string* NameFor(platform::ProcessNames& names, const platform::NamedProcess& process);

    struct Known {
        std::uint64_t startMark = 0;
        std::string shortName;
        std::string name;  // empty: the process has no name a snapshot lists
        std::uint64_t round = 0;
    };

    ProcessEngine& engine_;
    std::vector<PassProcess> processes_;
    std::unordered_map<std::uint32_t, std::size_t> byId_;
    std::vector<platform::NamedProcess> listed_;
    std::unordered_map<std::uint32_t, Known> known_;
    std::uint64_t round_ = 0;
    ProcessEntry slot_;  // reused by each name made
};

}  // namespace qr
