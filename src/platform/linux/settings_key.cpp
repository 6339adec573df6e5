#include "platform/linux/settings_key.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/linux/key_file_format.h"
#include "platform/linux/proc_readers.h"

namespace qr::platform::linux_impl {
namespace {

static_assert(kMoreDataError == EMSGSIZE);

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home == '/') return home;
    std::vector<char> buffer(4096);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
        return found->pw_dir;
    return {};
}

std::string configFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && *config == '/') return config;  // relative values are ignored
    std::string home = homeFolder();
    return home.empty() ? std::string() : home + "/.config";
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void splitLeaf(const std::string& path, std::string& folder, std::string& leaf) {
    std::size_t slash = path.rfind('/');
    folder = slash == 0 ? "/" : path.substr(0, slash);
    leaf = path.substr(slash + 1);
}

// Writes content to a new file beside leaf and renames it over leaf, so a
// reader or a crash sees the old file or the new one, never a mix.
Status replaceAtomically(int folderFd, const std::string& leaf, const std::string& content, mode_t mode) {
    static std::atomic<unsigned> counter{0};
    std::string temp = "." + leaf + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    int fd = openat(folderFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return Status::Failure(errno);
    int error = 0;
    if (fchmod(fd, mode) != 0 || !writeAll(fd, content) || fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && renameat(folderFd, temp.c_str(), folderFd, leaf.c_str()) != 0) error = errno;
    if (error != 0) {
        unlinkat(folderFd, temp.c_str(), 0);
        return Status::Failure(error);
    }
    fsync(folderFd);  // make the rename itself durable
    return Status::Success();
}

}  // namespace

Result<std::string> keyFilePath(const std::string& key) {
    std::string_view rest = key;
    constexpr std::string_view kSoftware = "Software\\";
    if (rest.size() >= kSoftware.size()) {
        bool same = true;
        for (std::size_t i = 0; i < kSoftware.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(rest[i])) ==
                               std::tolower(static_cast<unsigned char>(kSoftware[i]));
        if (same) rest.remove_prefix(kSoftware.size());
    }
    std::string base = configFolder();
    if (base.empty()) return Result<std::string>::Failure(ENOENT);
    std::string path = base;
    for (;;) {
        std::size_t slash = rest.find('\\');
        std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == ".." || part.find('/') != std::string_view::npos ||
            part.find('\0') != std::string_view::npos)
            return Result<std::string>::Failure(EINVAL);
        path += '/';
        path += part;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return path;
}

Result<SettingValue> readKeyFileValue(const std::string& path, const std::string& name, std::size_t maxBytes) {
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return Result<SettingValue>::Failure(errno);
    Result<std::string> content = readAll(fd.get());
    if (!content) return Result<SettingValue>::Failure(content.error());
    for (NamedSetting& setting : decodeKeyFile(*content)) {
        if (setting.name != name) continue;
        if (setting.value.bytes.size() > maxBytes) return Result<SettingValue>::Failure(kMoreDataError);
        return SettingValue{kindOf(setting.value.type), std::move(setting.value.bytes)};
    }
    return Result<SettingValue>::Failure(ENOENT);
}

Status writeKeyFileValue(const std::string& path, const std::string& name, const SettingValue& value) {
    std::string folder, leaf;
    splitLeaf(path, folder, leaf);
    FileDescriptor folderFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.valid()) return Status::Failure(errno);
    // The lock is on the folder, which stays while the key file is replaced.
    while (flock(folderFd.get(), LOCK_EX) != 0)
        if (errno != EINTR) return Status::Failure(errno);

    FileDescriptor keyFd(openat(folderFd.get(), leaf.c_str(), O_RDONLY | O_CLOEXEC));
    if (!keyFd.valid()) return Status::Failure(errno);
    struct stat info {};
    if (fstat(keyFd.get(), &info) != 0) return Status::Failure(errno);
    if (!S_ISREG(info.st_mode)) return Status::Failure(EINVAL);
    Result<std::string> content = readAll(keyFd.get());
    if (!content) return Status::Failure(content.error());

    std::vector<NamedSetting> values = decodeKeyFile(*content);
    putSetting(values, name, StoredValue{typeNumber(value.kind), value.bytes});
    return replaceAtomically(folderFd.get(), leaf, encodeKeyFile(values), info.st_mode & 07777);
    // The folder lock is released when folderFd closes.
}

Status createFolders(const std::string& path) {
    if (path.empty()) return Status::Failure(ENOENT);
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        std::string prefix = path.substr(0, pos);
        if (prefix.empty()) continue;
        if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return Status::Failure(errno);
    }
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return Status::Failure(errno);
    if (!S_ISDIR(info.st_mode)) return Status::Failure(ENOTDIR);
    return Status::Success();
}

Status createKeyFile(const std::string& path) {
    std::string folder, leaf;
    splitLeaf(path, folder, leaf);
    if (Status made = createFolders(folder); !made) return made;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) return Status::Failure(errno);
        return S_ISREG(info.st_mode) ? Status::Success() : Status::Failure(EEXIST);  // kept as it is
    }
    if (fd < 0) return Status::Failure(errno);
    close(fd);
    return Status::Success();
}

Result<SettingValue> LinuxSettingsKey::readSetting(const std::string& key, const std::string& name,
                                                   std::size_t maxBytes) {
    Result<std::string> path = keyFilePath(key);
    if (!path) return Result<SettingValue>::Failure(path.error());
    return readKeyFileValue(*path, name, maxBytes);
}

Status LinuxSettingsKey::writeSetting(const std::string& key, const std::string& name, const SettingValue& value,
                                      std::size_t maxBytes) {
    if (value.bytes.size() > maxBytes) return Status::Failure(kMoreDataError);
    Result<std::string> path = keyFilePath(key);
    if (!path) return Status::Failure(path.error());
    return writeKeyFileValue(*path, name, value);
}

Status LinuxSettingsKey::createSettingsKey(const std::string& key) {
    Result<std::string> path = keyFilePath(key);
    if (!path) return Status::Failure(path.error());
    return createKeyFile(*path);
}

}  // namespace qr::platform::linux_impl
