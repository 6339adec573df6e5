#include "platform/linux/package_owner_index.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "platform/linux/proc_readers.h"
#include "platform/linux/text_lines.h"

namespace qr::platform::linux_impl {
namespace {

constexpr std::string_view kListSuffix = ".list";

std::uint32_t hashName(std::string_view name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string_view fileNameOf(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Calls onLine for every line of text.
template <typename F>
void forEachLine(std::string_view text, F onLine) {
    while (!text.empty()) onLine(nextLine(text));
}

std::vector<std::string> listNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir)) {
        std::string_view name(entry->d_name);
        if (name.size() > kListSuffix.size() && name.ends_with(kListSuffix))
            names.emplace_back(name.substr(0, name.size() - kListSuffix.size()));
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

Result<std::string> readList(const std::string& folder, const std::string& listName) {
    return readFileAt(AT_FDCWD, (folder + "/" + listName + std::string(kListSuffix)).c_str());
}

}  // namespace

PackageOwnerIndex::PackageOwnerIndex(std::string infoFolder)
    : infoFolder_(std::move(infoFolder)), lists_(listNames(infoFolder_)) {
    for (std::uint32_t list = 0; list < lists_.size(); ++list) {
        Result<std::string> content = readList(infoFolder_, lists_[list]);
        if (!content) continue;
        forEachLine(*content, [&](std::string_view line) {
            std::string_view name = fileNameOf(line);
            if (!name.empty()) entries_.push_back({hashName(name), list});
        });
    }
    std::sort(entries_.begin(), entries_.end());
    entries_.erase(std::unique(entries_.begin(), entries_.end(),
                               [](const Entry& a, const Entry& b) { return !(a < b) && !(b < a); }),
                   entries_.end());
}

std::optional<std::string> PackageOwnerIndex::ownerOf(const std::string& path) const {
    std::string fileName(fileNameOf(path));
    if (fileName.empty()) return std::nullopt;
    Entry key{hashName(fileName), 0};
    auto first = std::lower_bound(entries_.begin(), entries_.end(), key);
    for (auto it = first; it != entries_.end() && it->nameHash == key.nameHash; ++it) {
        if (listOwns(lists_[it->list], path, fileName)) return lists_[it->list];
    }
    return std::nullopt;
}

bool PackageOwnerIndex::listOwns(const std::string& listName, const std::string& path,
                                 const std::string& fileName) const {
    Result<std::string> content = readList(infoFolder_, listName);
    if (!content) return false;
    struct stat file {};
    bool fileKnown = stat(path.c_str(), &file) == 0;
    bool owns = false;
    forEachLine(*content, [&](std::string_view line) {
        if (owns || fileNameOf(line) != fileName) return;
        if (line == path) {
            owns = true;
            return;
        }
        // The last part of a listed path is not followed: a listed link is
        // not the file it points to.
        struct stat listed {};
        owns = fileKnown && lstat(std::string(line).c_str(), &listed) == 0 && listed.st_dev == file.st_dev &&
               listed.st_ino == file.st_ino;
    });
    return owns;
}

}  // namespace qr::platform::linux_impl
