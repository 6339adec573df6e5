#pragma once
// The Windows sources of the details pages: a file's version resource, the
// module snapshot, the services WMI knows in a process, and the command
// line from the process's parameters.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/details_readers.h"
#include "platform/process_details.h"

namespace qr::platform::windows_impl {

// The ten standard string values of the first translation, and the fixed
// file information.
Result<FileVersionResource> readFileVersionResource(const std::string& path);

// The modules of a process as its module snapshot lists them (the
// executable first).
Result<std::vector<ModuleEntry>> readModuleSnapshot(std::uint32_t id);
// The creating process's id from a process snapshot.
Result<std::uint32_t> readParentProcessId(std::uint32_t id);

// Win32_Service objects whose ProcessId is id, through WMI on the calling
// thread. Every wait for an object has a limit.
ServicesAnswer queryWmiServices(std::uint32_t id);

// The command line the process's parameters block holds.
Result<std::string> readProcessCommandLine(std::uint32_t id);

class WindowsDetailsReaders final : public DetailsReaders {
public:
    Result<FileVersionResource> readFileVersion(const std::string& path) override;
    Result<std::vector<ModuleEntry>> readModules(std::uint32_t id) override;
    ServicesAnswer queryServices(std::uint32_t id) override;
    bool isServiceHost(std::uint32_t id, const std::string& name) override;
    Result<std::string> readCommandLine(std::uint32_t id) override;
    Result<FileAttributeData> readFileAttributes(const std::string& path) override;
};

}  // namespace qr::platform::windows_impl
