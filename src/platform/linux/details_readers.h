#pragma once
// What the details pages read on Linux: package versions, mapped modules,
// systemd's services, /proc's command line and lstat.

#include "platform/details_readers.h"
#include "platform/linux/package_version_reader.h"

namespace qr::platform::linux_impl {

class LinuxDetailsReaders final : public DetailsReaders {
public:
    Result<FileVersionResource> readFileVersion(const std::string& path) override;
    Result<std::vector<ModuleEntry>> readModules(std::uint32_t id) override;
    ServicesAnswer queryServices(std::uint32_t id) override;
    bool isServiceHost(std::uint32_t id, const std::string& name) override;
    Result<std::string> readCommandLine(std::uint32_t id) override;
    Result<FileAttributeData> readFileAttributes(const std::string& path) override;

private:
    PackageVersionReader versions_;
};

}  // namespace qr::platform::linux_impl
