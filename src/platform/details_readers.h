#pragma once
// The details readers role: what the details pages show of a process and
// its files, beyond what a process handle reads.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_attributes.h"
#include "platform/process_details.h"
#include "platform/result.h"

namespace qr::platform {

class DetailsReaders {
public:
    virtual ~DetailsReaders() = default;

    // The version resource of a file; fails with the system's reason when
    // the file has none or cannot be read.
    virtual Result<FileVersionResource> readFileVersion(const std::string& path) = 0;
    // The modules a process has loaded, its executable first.
    virtual Result<std::vector<ModuleEntry>> readModules(std::uint32_t id) = 0;
    // The system services that run in a process. Every wait on the system
    // has a limit of a few seconds; may run on any thread.
    virtual ServicesAnswer queryServices(std::uint32_t id) = 0;
    // Whether the process hosts system services (the services page applies).
    virtual bool isServiceHost(std::uint32_t id, const std::string& name) = 0;
    // The command line the process was started with, its arguments joined
    // by blanks.
    virtual Result<std::string> readCommandLine(std::uint32_t id) = 0;
    // The attribute record of a file (of a symbolic link itself, not of
    // what it points to).
    virtual Result<FileAttributeData> readFileAttributes(const std::string& path) = 0;
};

}  // namespace qr::platform
