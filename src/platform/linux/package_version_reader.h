#pragma once
// The version information of a file on Debian: the installed package that
// owns it, as its version resource. The package database is read once and
// each file's answer is kept; both are read again when dpkg has changed
// its status file since.

#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/linux/dpkg_status.h"
#include "platform/linux/package_owner_index.h"
#include "platform/process_details.h"

namespace qr::platform::linux_impl {

class PackageVersionReader {
public:
    // adminFolder holds dpkg's status file and info/ lists; docFolder the
    // packages' copyright files (docFolder/PACKAGE/copyright).
    explicit PackageVersionReader(std::string adminFolder = "/var/lib/dpkg",
                                  std::string docFolder = "/usr/share/doc");

    // ENODATA when no package owns the file, the system's code when the
    // file cannot be reached. Safe to call from any thread.
    Result<FileVersionResource> read(const std::string& path);
    // The installed package that owns the file, with the same errors.
    Result<DebianPackage> owningPackage(const std::string& path);

private:
    void reloadWhenChanged();
    Result<FileVersionResource> lookUp(const std::string& path);
    // Under the lock, the database loaded: the owner's entry in packages_.
    Result<const DebianPackage*> ownerOf(const std::string& path);
    FileVersionResource resourceOf(const std::string& path, const DebianPackage& package);

    std::string adminFolder_;
    std::string docFolder_;
    std::mutex mutex_;
    bool loaded_ = false;
    timespec statusTime_{};
    std::unordered_map<std::string, DebianPackage> packages_;
    std::unique_ptr<PackageOwnerIndex> owners_;
    std::unordered_map<std::string, Result<FileVersionResource>> answers_;
};

}  // namespace qr::platform::linux_impl
