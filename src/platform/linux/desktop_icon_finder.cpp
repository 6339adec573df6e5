#include "platform/linux/desktop_icon_finder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <tuple>

#include "platform/linux/desktop_entry.h"
#include "platform/linux/proc_readers.h"

namespace qr::platform::linux_impl {
namespace {

std::vector<std::string> sortedEntries(const std::string& folder, bool wantFolders) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        if (stat((folder + "/" + name).c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode) == wantFolders) names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string baseNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::vector<std::string> splitColons(const char* value) {
    std::vector<std::string> parts;
    std::string_view rest = value;
    while (!rest.empty()) {
        std::size_t colon = rest.find(':');
        std::string_view part = rest.substr(0, colon);
        if (!part.empty() && part.front() == '/') parts.emplace_back(part);
        rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
    }
    return parts;
}

// Size folder names: "32x32", "32x32@2", "32" (themes laid out category/size).
// Returns -1 for "scalable", 0 for anything that is not a size.
int sizeOfFolder(const std::string& name) {
    if (name == "scalable") return -1;
    int size = 0;
    std::size_t i = 0;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) size = size * 10 + (name[i++] - '0');
    if (i == 0 || size > 4096) return 0;
    if (i == name.size() || name[i] == 'x') return size;
    return 0;
}

// 32x32 first, then the sizes nearest to it (the larger one first), then
// scalable images.
int sizeRank(int size) {
    if (size < 0) return 100000;
    int distance = size > 32 ? size - 32 : 32 - size;
    return distance * 2 + (size < 32 ? 1 : 0);
}

int themeRank(const std::string& theme) {
    static const char* const kCommon[] = {"hicolor", "Adwaita", "breeze", "gnome", "oxygen", "Humanity", "Papirus"};
    for (int i = 0; i < static_cast<int>(std::size(kCommon)); ++i)
        if (theme == kCommon[i]) return i;
    return static_cast<int>(std::size(kCommon));
}

}  // namespace

DesktopIconFinder::DesktopIconFinder(std::vector<std::string> dataFolders, std::vector<std::string> extraIconBases)
    : fromEnvironment_(false), dataFolders_(std::move(dataFolders)), iconBases_(std::move(extraIconBases)) {}

std::string DesktopIconFinder::find(const std::string& executablePath) {
    std::lock_guard lock(mutex_);
    auto found = byExecutable_.find(executablePath);
    if (found != byExecutable_.end()) return found->second;
    if (!built_) buildIndex();
    std::string icon = executablePath.empty() ? std::string() : lookUpIcon(iconOf(executablePath));
    byExecutable_.emplace(executablePath, icon);
    return icon;
}

void DesktopIconFinder::buildIndex() {
    built_ = true;
    if (fromEnvironment_) {
        const char* home = std::getenv("HOME");
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        if (dataHome != nullptr && *dataHome == '/')
            dataFolders_.push_back(dataHome);
        else if (home != nullptr && *home == '/')
            dataFolders_.push_back(std::string(home) + "/.local/share");
        const char* dataDirs = std::getenv("XDG_DATA_DIRS");
        std::vector<std::string> dirs = splitColons(dataDirs != nullptr && *dataDirs != '\0' ? dataDirs
                                                                                              : "/usr/local/share:/usr/share");
        dataFolders_.insert(dataFolders_.end(), dirs.begin(), dirs.end());
        if (home != nullptr && *home == '/') iconBases_.push_back(std::string(home) + "/.icons");
    }
    for (const std::string& folder : dataFolders_) indexDesktopFolder(folder + "/applications", "");
    for (const std::string& folder : dataFolders_) iconBases_.push_back(folder + "/icons");
    indexThemeFolders();
}

void DesktopIconFinder::indexDesktopFolder(const std::string& folder, const std::string& idPrefix) {
    for (const std::string& name : sortedEntries(folder, false)) {
        if (name.size() <= 8 || name.compare(name.size() - 8, 8, ".desktop") != 0) continue;
        // An entry of an earlier (preferred) folder hides one of the same id.
        std::string id = idPrefix + name;
        if (seenIds_.count(id) != 0) continue;
        seenIds_[id] = true;
        Result<std::string> text = readFileAt(AT_FDCWD, (folder + "/" + name).c_str());
        if (!text) continue;
        DesktopEntry entry = parseDesktopEntry(*text);
        if (entry.hidden || entry.icon.empty()) continue;
        for (const std::string& program : {entry.execProgram, entry.tryExec}) {
            if (program.empty()) continue;
            if (program.front() == '/') byPath_.emplace(program, entry.icon);
            byBaseName_.emplace(baseNameOf(program), entry.icon);
        }
        if (!entry.startupWmClass.empty()) byWmClass_.emplace(lowerCase(entry.startupWmClass), entry.icon);
    }
    for (const std::string& sub : sortedEntries(folder, true)) indexDesktopFolder(folder + "/" + sub, idPrefix + sub + "-");
}

void DesktopIconFinder::indexThemeFolders() {
    for (int base = 0; base < static_cast<int>(iconBases_.size()); ++base) {
        for (const std::string& theme : sortedEntries(iconBases_[base], true)) {
            std::string themePath = iconBases_[base] + "/" + theme;
            for (const std::string& level1 : sortedEntries(themePath, true)) {
                int size1 = sizeOfFolder(level1);
                for (const std::string& level2 : sortedEntries(themePath + "/" + level1, true)) {
                    // size/category (hicolor) or category/size (some themes)
                    int size = size1 != 0 ? size1 : sizeOfFolder(level2);
                    if (size == 0) continue;
                    iconFolders_.push_back(
                        {sizeRank(size), themeRank(theme), base, size < 0, themePath + "/" + level1 + "/" + level2});
                }
            }
        }
    }
    std::stable_sort(iconFolders_.begin(), iconFolders_.end(), [](const IconFolder& a, const IconFolder& b) {
        return std::tie(a.sizeRank, a.themeRank, a.baseRank) < std::tie(b.sizeRank, b.themeRank, b.baseRank);
    });
}

std::string DesktopIconFinder::iconOf(const std::string& executablePath) const {
    if (auto found = byPath_.find(executablePath); found != byPath_.end()) return found->second;
    std::string base = baseNameOf(executablePath);
    if (auto found = byBaseName_.find(base); found != byBaseName_.end()) return found->second;
    if (auto found = byWmClass_.find(lowerCase(base)); found != byWmClass_.end()) return found->second;
    return {};
}

std::string DesktopIconFinder::lookUpIcon(const std::string& icon) const {
    if (icon.empty()) return {};
    if (icon.front() == '/') return isFile(icon) ? icon : std::string();
    if (icon.find('/') != std::string::npos) return {};
    // Icon should be a bare name, but some entries give a file name.
    std::string stem = icon;
    for (const char* ext : {".png", ".svg", ".xpm"}) {
        std::size_t n = std::char_traits<char>::length(ext);
        if (stem.size() > n && stem.compare(stem.size() - n, n, ext) == 0) stem.resize(stem.size() - n);
    }
    static const std::vector<const char*> kSizedExtensions = {".png", ".xpm", ".svg"};
    static const std::vector<const char*> kScalableExtensions = {".svg", ".png"};
    for (const IconFolder& folder : iconFolders_) {
        for (const char* ext : folder.scalable ? kScalableExtensions : kSizedExtensions) {
            std::string path = folder.path + "/" + stem + ext;
            if (isFile(path)) return path;
        }
    }
    for (const std::string& data : dataFolders_) {
        for (const std::string& name : {icon, stem + ".png", stem + ".svg", stem + ".xpm"}) {
            std::string path = data + "/pixmaps/" + name;
            if (isFile(path)) return path;
        }
    }
    return {};
}

}  // namespace qr::platform::linux_impl
