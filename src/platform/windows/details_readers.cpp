#include "platform/windows/details_readers.h"

#include <windows.h>

#include <cstring>

#include "platform/windows/file_attribute_flags.h"
#include "platform/windows/file_time.h"

namespace qr::platform::windows_impl {
namespace {

ErrorCode lastError() { return static_cast<ErrorCode>(GetLastError()); }

}  // namespace

bool WindowsDetailsReaders::isServiceHost(std::uint32_t /*id*/, const std::string& name) {
    return _stricmp(name.c_str(), "svchost.exe") == 0;
}

Result<FileVersionResource> WindowsDetailsReaders::readFileVersion(const std::string& path) {
    return readFileVersionResource(path);
}

Result<std::vector<ModuleEntry>> WindowsDetailsReaders::readModules(std::uint32_t id) { return readModuleSnapshot(id); }

ServicesAnswer WindowsDetailsReaders::queryServices(std::uint32_t id) { return queryWmiServices(id); }

Result<std::string> WindowsDetailsReaders::readCommandLine(std::uint32_t id) { return readProcessCommandLine(id); }

Result<FileAttributeData> WindowsDetailsReaders::readFileAttributes(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        return Result<FileAttributeData>::Failure(lastError());
    }
    FileAttributeData result;
    result.attributes = fileAttributesOf(data.dwFileAttributes);
    result.creationTime = instantOf(data.ftCreationTime);
    result.lastAccessTime = instantOf(data.ftLastAccessTime);
    result.lastWriteTime = instantOf(data.ftLastWriteTime);
    result.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return result;
}

}  // namespace qr::platform::windows_impl
