#include "platform/linux/details_readers.h"

#include <sys/stat.h>

#include "platform/executable_location.h"
#include "platform/linux/bus_connection.h"
#include "platform/linux/file_attributes_reader.h"
#include "platform/linux/mapped_modules.h"
#include "platform/linux/own_version_resource.h"
#include "platform/linux/path_split.h"
#include "platform/linux/proc_parsers.h"
#include "platform/linux/process_command_line.h"
#include "platform/linux/processes.h"
#include "platform/linux/systemd_services.h"

namespace qr::platform::linux_impl {
namespace {

// A bus question that takes longer than this is given up.
constexpr std::chrono::seconds kServiceQueryLimit{3};

}  // namespace

Result<FileVersionResource> LinuxDetailsReaders::readFileVersion(const std::string& path) {
    // The program's own file carries the version compiled into it.
    const std::string own = executablePath();
    struct stat file {}, self {};
    if (!own.empty() && stat(path.c_str(), &file) == 0 && stat(own.c_str(), &self) == 0 &&
        file.st_dev == self.st_dev && file.st_ino == self.st_ino)
        return ownVersionResource(splitLinuxPath(path).fileName);
    return versions_.read(path);
}

Result<std::vector<ModuleEntry>> LinuxDetailsReaders::readModules(std::uint32_t id) {
    return readFromProcess<std::vector<ModuleEntry>>(id, [](int dirFd) { return linux_impl::readModules(dirFd); });
}

ServicesAnswer LinuxDetailsReaders::queryServices(std::uint32_t id) {
    return SystemdServiceReader(systemBusAddress(), kServiceQueryLimit).query(id);
}

bool LinuxDetailsReaders::isServiceHost(std::uint32_t id, const std::string& /*name*/) {
    int dirFd = openProcessDirectory(id);
    if (dirFd < 0) return false;
    Result<std::string> cgroup = readCgroup(dirFd);
    close(dirFd);
    return cgroup && cgroupIsService(*cgroup);
}

Result<std::string> LinuxDetailsReaders::readCommandLine(std::uint32_t id) {
    return readFromProcess<std::string>(id, [](int dirFd) { return linux_impl::readCommandLine(dirFd); });
}

Result<FileAttributeData> LinuxDetailsReaders::readFileAttributes(const std::string& path) {
    return linux_impl::readFileAttributes(path);
}

}  // namespace qr::platform::linux_impl
