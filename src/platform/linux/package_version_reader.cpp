#include "platform/linux/package_version_reader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/linux/proc_readers.h"

namespace qr::platform::linux_impl {
namespace {

// US English in Unicode, the translation every package's strings are in.
constexpr std::uint16_t kLanguage = 0x0409;
constexpr std::uint16_t kCodePage = 0x04b0;

// A copyright file is read only this far for its first copyright line.
constexpr std::size_t kCopyrightReadLimit = 64 * 1024;

std::string fileNameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string copyrightLineOf(const std::string& docFolder, const std::string& package) {
    Result<std::string> text = readFileAt(AT_FDCWD, (docFolder + "/" + package + "/copyright").c_str());
    if (!text) return {};
    if (text->size() > kCopyrightReadLimit) text->resize(kCopyrightReadLimit);
    return firstCopyrightLine(*text);
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

PackageVersionReader::PackageVersionReader(std::string adminFolder, std::string docFolder)
    : adminFolder_(std::move(adminFolder)), docFolder_(std::move(docFolder)) {}

Result<FileVersionResource> PackageVersionReader::read(const std::string& path) {
    if (path.empty()) return Result<FileVersionResource>::Failure(EINVAL);
    std::lock_guard<std::mutex> lock(mutex_);
    reloadWhenChanged();
    auto known = answers_.find(path);
    if (known != answers_.end()) return known->second;
    return answers_.emplace(path, lookUp(path)).first->second;
}

void PackageVersionReader::reloadWhenChanged() {
    std::string statusPath = adminFolder_ + "/status";
    struct stat info {};
    timespec now = stat(statusPath.c_str(), &info) == 0 ? info.st_mtim : timespec{};
    if (loaded_ && sameTime(now, statusTime_)) return;
    Result<std::string> status = readFileAt(AT_FDCWD, statusPath.c_str());
    packages_ = status ? parseDpkgStatus(*status) : decltype(packages_){};
    owners_ = std::make_unique<PackageOwnerIndex>(adminFolder_ + "/info");
    answers_.clear();
    statusTime_ = now;
    loaded_ = true;
}

Result<DebianPackage> PackageVersionReader::owningPackage(const std::string& path) {
    if (path.empty()) return Result<DebianPackage>::Failure(EINVAL);
    std::lock_guard<std::mutex> lock(mutex_);
    reloadWhenChanged();
    Result<const DebianPackage*> owner = ownerOf(path);
    if (!owner) return Result<DebianPackage>::Failure(owner.error());
    return **owner;
}

Result<const DebianPackage*> PackageVersionReader::ownerOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return Result<const DebianPackage*>::Failure(errno);
    std::optional<std::string> owner = owners_->ownerOf(path);
    if (!owner) return Result<const DebianPackage*>::Failure(ENODATA);
    auto package = packages_.find(*owner);
    if (package == packages_.end()) return Result<const DebianPackage*>::Failure(ENODATA);
    return &package->second;
}

Result<FileVersionResource> PackageVersionReader::lookUp(const std::string& path) {
    Result<const DebianPackage*> owner = ownerOf(path);
    if (!owner) return Result<FileVersionResource>::Failure(owner.error());
    return resourceOf(path, **owner);
}

FileVersionResource PackageVersionReader::resourceOf(const std::string& path, const DebianPackage& package) {
    FileVersionResource resource;
    resource.language = kLanguage;
    resource.codePage = kCodePage;
    resource.strings = {
        {"OriginalFilename", fileNameOf(path)},
        {"InternalName", package.name},
        {"FileDescription", package.synopsis},
        {"FileVersion", package.version},
        {"ProductName", package.name},
        {"ProductVersion", package.version},
        {"CompanyName", package.maintainer},
        {"LegalCopyright", copyrightLineOf(docFolder_, package.name)},
        {"Comments", package.homepage},
    };
    FixedFileInfo fixed;
    fixed.fileVersion = versionParts(package.version);
    fixed.productVersion = fixed.fileVersion;
    resource.fixed = fixed;
    return resource;
}

}  // namespace qr::platform::linux_impl
