#include <windows.h>

#include <cstdio>

#include "platform/windows/details_readers.h"

namespace qr::platform::windows_impl {
namespace {

// The string values the version page shows, in its order.
constexpr const char* kStringKeys[] = {"OriginalFilename", "InternalName",  "FileDescription", "FileVersion",
                                       "ProductName",      "ProductVersion", "CompanyName",     "LegalCopyright",
                                       "LegalTrademarks",  "Comments"};

Result<FileVersionResource> failure() {
    DWORD code = GetLastError();
    return Result<FileVersionResource>::Failure(code != 0 ? static_cast<ErrorCode>(code)
                                                          : ERROR_RESOURCE_TYPE_NOT_FOUND);
}

FixedFileInfo fixedInfoOf(const VS_FIXEDFILEINFO& info) {
    FixedFileInfo fixed;
    fixed.fileVersion = {HIWORD(info.dwFileVersionMS), LOWORD(info.dwFileVersionMS), HIWORD(info.dwFileVersionLS),
                         LOWORD(info.dwFileVersionLS)};
    fixed.productVersion = {HIWORD(info.dwProductVersionMS), LOWORD(info.dwProductVersionMS),
                            HIWORD(info.dwProductVersionLS), LOWORD(info.dwProductVersionLS)};
    fixed.fileFlags = info.dwFileFlags & info.dwFileFlagsMask;
    fixed.fileOs = info.dwFileOS;
    fixed.fileType = info.dwFileType;
    fixed.fileSubtype = info.dwFileSubtype;
    return fixed;
}

}  // namespace

Result<FileVersionResource> readFileVersionResource(const std::string& path) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) return failure();
    std::string data(size, '\0');
    if (!GetFileVersionInfoA(path.c_str(), 0, size, data.data())) return failure();

    // Only the first translation is read, as the page shows one block.
    WORD* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ||
        length < 2 * sizeof(WORD))
        return failure();
    FileVersionResource resource;
    resource.language = translation[0];
    resource.codePage = translation[1];

    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%04x%04x\\", resource.language, resource.codePage);
    for (const char* key : kStringKeys) {
        char* value = nullptr;
        UINT valueLength = 0;
        std::string subBlock = std::string(prefix) + key;
        if (VerQueryValueA(data.data(), subBlock.c_str(), reinterpret_cast<void**>(&value), &valueLength) &&
            value != nullptr)
            resource.strings.emplace_back(key, std::string(value));
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedLength = 0;
    if (VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedLength) &&
        fixedLength >= sizeof(VS_FIXEDFILEINFO))
        resource.fixed = fixedInfoOf(*fixed);
    return resource;
}

}  // namespace qr::platform::windows_impl
