#include "platform/linux/mapped_modules.h"

#include <unordered_set>

#include "platform/linux/proc_parsers.h"
#include "platform/linux/proc_readers.h"
#include "platform/linux/text_lines.h"

namespace qr::platform::linux_impl {
namespace {

// Takes the next field (up to a blank) off line, and the blanks after it.
std::string_view nextField(std::string_view& line) {
    std::size_t end = line.find(' ');
    std::string_view field = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    return field;
}

// Names the kernel gives anonymous shared memory.
bool isAnonymousSharedMemory(std::string_view path) {
    return path.starts_with("/memfd:") || path.starts_with("/SYSV") || path == "/dev/zero (deleted)";
}

// The mapped file of one maps line, or empty for anonymous memory.
std::string_view mappedFileOf(std::string_view line) {
    for (int field = 0; field < 4; ++field) nextField(line);  // address, perms, offset, device
    std::string_view inode = nextField(line);
    if (inode.empty() || inode == "0" || line.empty() || line.front() != '/') return {};
    if (isAnonymousSharedMemory(line)) return {};
    return stripDeletedSuffix(line);
}

std::string fileNameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<std::string> parseMappedFiles(std::string_view maps) {
    std::vector<std::string> files;
    std::unordered_set<std::string_view> seen;
    while (!maps.empty()) {
        std::string_view file = mappedFileOf(nextLine(maps));
        if (!file.empty() && seen.insert(file).second) files.emplace_back(file);
    }
    return files;
}

std::vector<ModuleEntry> modulesOf(const std::vector<std::string>& mappedFiles, const std::string& executable) {
    std::vector<ModuleEntry> modules;
    modules.reserve(mappedFiles.size());
    bool executableMapped = false;
    for (const std::string& file : mappedFiles) executableMapped = executableMapped || file == executable;
    if (executableMapped) modules.push_back({fileNameOf(executable), executable});
    for (const std::string& file : mappedFiles) {
        if (executableMapped && file == executable) continue;
        modules.push_back({fileNameOf(file), file});
    }
    return modules;
}

Result<std::vector<ModuleEntry>> readModules(int dirFd) {
    Result<std::string> maps = readFileAt(dirFd, "maps");
    if (!maps) return Result<std::vector<ModuleEntry>>::Failure(maps.error());
    Result<std::string> executable = readExe(dirFd);
    return modulesOf(parseMappedFiles(*maps), executable ? *executable : std::string());
}

}  // namespace qr::platform::linux_impl
