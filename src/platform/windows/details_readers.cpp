#include "platform/windows/details_readers.h"

#include <windows.h>

#include <cstring>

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
    auto join = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
    FileAttributeData result;
    result.attributes = data.dwFileAttributes;
    result.creationTime = join(data.ftCreationTime.dwHighDateTime, data.ftCreationTime.dwLowDateTime);
    result.lastAccessTime = join(data.ftLastAccessTime.dwHighDateTime, data.ftLastAccessTime.dwLowDateTime);
    result.lastWriteTime = join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
    result.size = join(data.nFileSizeHigh, data.nFileSizeLow);
    return result;
}

}  // namespace qr::platform::windows_impl
