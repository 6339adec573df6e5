#pragma once
// The icon the desktop shows for an executable: the desktop entry whose
// Exec, TryExec or StartupWMClass names it, then its Icon from the icon
// themes or the pixmaps folders.

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace qr::platform::linux_impl {

class DesktopIconFinder {
public:
    // Data folders from XDG_DATA_HOME and XDG_DATA_DIRS, read at first use.
    DesktopIconFinder() = default;
    // Data folders given, in order of preference (for tests); extraIconBases
    // are icon theme folders searched before dataFolders/icons (~/.icons).
    DesktopIconFinder(std::vector<std::string> dataFolders, std::vector<std::string> extraIconBases);

    // An image file, or empty. The index is built on the first call; each
    // executable's answer is kept, as the list asks again on every refresh.
    std::string find(const std::string& executablePath);

private:
    struct IconFolder {
        int sizeRank;
        int themeRank;
        int baseRank;
        bool scalable;
        std::string path;
    };

    void buildIndex();
    void indexDesktopFolder(const std::string& folder, const std::string& idPrefix);
    void indexThemeFolders();
    std::string lookUpIcon(const std::string& icon) const;
    std::string iconOf(const std::string& executablePath) const;

    std::mutex mutex_;
    bool built_ = false;
    bool fromEnvironment_ = true;
    std::vector<std::string> dataFolders_;
    std::vector<std::string> iconBases_;
    std::unordered_map<std::string, bool> seenIds_;
    std::unordered_map<std::string, std::string> byPath_;      // absolute Exec or TryExec -> Icon
    std::unordered_map<std::string, std::string> byBaseName_;  // program file name -> Icon
    std::unordered_map<std::string, std::string> byWmClass_;   // lower-case StartupWMClass -> Icon
    std::vector<IconFolder> iconFolders_;                      // in order of preference
    std::unordered_map<std::string, std::string> byExecutable_;
};

}  // namespace qr::platform::linux_impl
