#pragma once
// The names-only listing from /proc: one read of PID/stat per process; the
// exe link (and, for a cut name of a process whose image may not be read,
// the arguments) only for the processes asked about.

#include <string>

#include "platform/process_names.h"

namespace qr::platform::linux_impl {

class ProcNames final : public ProcessNames {
public:
    // procRoot is the folder holding one folder per process ("/proc").
    explicit ProcNames(std::string procRoot = "/proc");
    ~ProcNames() override;
    ProcNames(const ProcNames&) = delete;
    ProcNames& operator=(const ProcNames&) = delete;

    Status list(std::vector<NamedProcess>& list) override;
    Result<NameSource> nameSource(const NamedProcess& process) override;

private:
    std::string root_;
    int rootFd_ = -1;  // kept open: each stat is opened relative to it
};

}  // namespace qr::platform::linux_impl
