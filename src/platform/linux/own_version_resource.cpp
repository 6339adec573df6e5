#include "platform/linux/own_version_resource.h"
#include "version.h"

namespace qr::platform::linux_impl {

FileVersionResource ownVersionResource(const std::string& fileName) {
    const std::string version = QR_VERSION_TEXT;
    FileVersionResource resource;
    resource.language = 0x0409;  // US English in Unicode, as the packages' strings
    resource.codePage = 0x04b0;
    resource.strings = {
        {"OriginalFilename", fileName}, {"InternalName", fileName},   {"ProductName", "Velmor Quietreaper"},
        {"FileVersion", version},       {"ProductVersion", version}, {"CompanyName", "Velmor"},
    };
    FixedFileInfo fixed;
    fixed.fileVersion = {QR_VERSION_MAJOR, QR_VERSION_MINOR, 0, 0};
    fixed.productVersion = fixed.fileVersion;
    resource.fixed = fixed;
    return resource;
}

}  // namespace qr::platform::linux_impl
