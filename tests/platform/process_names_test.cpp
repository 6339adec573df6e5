// The names-only listing from /proc, over a folder laid out as /proc is:
// names with spaces and ')', a kernel thread without an image, a truncated
// stat, and a folder that is no process.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/linux/process_names.h"

namespace qr::platform::linux_impl {
namespace {

namespace fs = std::filesystem;

class ProcFolder {
public:
    ProcFolder() : root_(fs::temp_directory_path() / ("qr-procnames-" + std::to_string(getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~ProcFolder() { fs::remove_all(root_); }
    void Process(const std::string& id, const std::string& stat, const std::string& exeTarget = {},
                 const std::string& cmdline = {}) {
        fs::create_directories(root_ / id);
        std::ofstream(root_ / id / "stat") << stat;
        if (!exeTarget.empty()) fs::create_symlink(exeTarget, root_ / id / "exe");
        if (!cmdline.empty()) std::ofstream(root_ / id / "cmdline") << cmdline;
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

std::string Stat(const std::string& name, int parent, int start) {
    return "(" + name + ") S " + std::to_string(parent) + " 1 1 0 -1 4194560 100 0 0 0 5 6 0 0 20 0 1 0 " +
           std::to_string(start) + " 1000 100\n";
}

TEST(ProcNames, ListsEveryProcessFolderAndNamesEachFromItsImageOrItsStat) {
    ProcFolder proc;
    proc.Process("12", "12 " + Stat("my prog) x", 1, 700), "/opt/my prog) x/real-binary-name (deleted)");
    proc.Process("13", "13 " + Stat("a-very-long-nam", 12, 800));
    proc.Process("2", "2 " + Stat("kthreadd", 0, 1));
    proc.Process("14", "14 (cut");  // truncated
    proc.Process("self", "1 " + Stat("not-a-process", 0, 1));
    ProcNames names(proc.root().string());
    std::vector<NamedProcess> listed;
    ASSERT_TRUE(names.list(listed));
    std::map<std::uint32_t, NamedProcess> byId;
    for (const NamedProcess& process : listed) byId[process.id] = process;
    ASSERT_EQ(byId.size(), 3u);
    EXPECT_EQ(byId[12].shortName, "my prog) x");
    EXPECT_EQ(byId[12].parentId, 1u);
    EXPECT_EQ(byId[12].startMark, 700u);
    EXPECT_EQ(byId[13].parentId, 12u);
    EXPECT_EQ(byId[2].shortName, "kthreadd");

    const auto image = names.nameSource(byId[12]);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->hasImage);
    EXPECT_EQ(image->text, "/opt/my prog) x/real-binary-name");
    EXPECT_FALSE(names.nameSource(byId[2])) << "a kernel thread has no image";
}

TEST(ProcNames, TheOwnProcessIsListedWithItsParentAndImage) {
    ProcNames names;
    std::vector<NamedProcess> listed;
    ASSERT_TRUE(names.list(listed));
    const auto own = std::find_if(listed.begin(), listed.end(),
                                  [](const NamedProcess& p) { return p.id == static_cast<std::uint32_t>(getpid()); });
    ASSERT_NE(own, listed.end());
    EXPECT_EQ(own->parentId, static_cast<std::uint32_t>(getppid()));
    const auto image = names.nameSource(*own);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->text, fs::read_symlink("/proc/self/exe").string());
}

}  // namespace
}  // namespace qr::platform::linux_impl
