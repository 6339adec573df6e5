#pragma once
// Which installed Debian package owns a file, from dpkg's file lists
// (info/PACKAGE.list below the database folder).
//
// The lists name a file by the path its package installed it under, which
// need not be the path the system reports for it: with /bin a link to
// usr/bin, the exe link of "sleep" reads /usr/bin/sleep while coreutils
// lists /bin/sleep. So the index is by file name, and a listed path of the
// same name owns the file when it is the same path or the same file (device
// and inode). The index keeps a hash per listed file, not the paths, and
// reads a candidate's list again to check it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qr::platform::linux_impl {

class PackageOwnerIndex {
public:
    // Reads every list below infoFolder once.
    explicit PackageOwnerIndex(std::string infoFolder);

    // The list's name without ".list" ("coreutils", "libc6:amd64") of the
    // package that owns path; empty when none does.
    std::optional<std::string> ownerOf(const std::string& path) const;

private:
    bool listOwns(const std::string& listName, const std::string& path, const std::string& fileName) const;

    struct Entry {
        std::uint32_t nameHash;  // of the listed file's name
        std::uint32_t list;      // index into lists_
        bool operator<(const Entry& other) const {
            return nameHash != other.nameHash ? nameHash < other.nameHash : list < other.list;
        }
    };
    std::string infoFolder_;
    std::vector<std::string> lists_;
    std::vector<Entry> entries_;  // sorted
};

}  // namespace qr::platform::linux_impl
