// The snapshot on a machine that runs well over a thousand processes: every
// one of them is listed, also one started after all the others.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "engine/process_engine.h"
#include "engine_child_process.h"

extern char** environ;

namespace qr::test {
namespace {

// Many windowless helpers without pipes (so they cost this test no file
// descriptors), killed and reaped when the object goes.
class Fillers {
public:
    Fillers(const std::string& program, int count) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        std::string path = program;
        char* argv[] = {path.data(), nullptr};
        for (int i = 0; i < count; ++i) {
            pid_t pid = -1;
            // posix_spawn returns once the child runs the program.
            if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0) break;
            pids_.push_back(pid);
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Fillers() {
        for (pid_t pid : pids_) kill(pid, SIGKILL);
        for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
    }
    const std::vector<pid_t>& pids() const { return pids_; }

private:
    std::vector<pid_t> pids_;
};

TEST(SnapshotAtScale, ListsEveryFillerAndAProcessStartedAfterThem) {
    ScratchFolder folder;
    // The image paths as the system reports them, links resolved.
    auto copy = [&](const std::string& name) {
        fs::copy_file(HelperPath("qr_helper_sleeper"), folder.file(name));
        return fs::canonical(folder.file(name)).string();
    };
    const std::string filler = copy("qr-filler-" + std::to_string(getpid()));
    const std::string late = copy("qr-late-" + std::to_string(getpid()));

    Fillers fillers(filler, 1100);
    ASSERT_EQ(fillers.pids().size(), 1100u);
    ChildProcess last(late, {});
    ASSERT_TRUE(last.WaitForLine("ready"));

    const auto system = platform::CreateSystemPlatform();
    ProcessEngine engine(EngineRolesOf(system->roles()));
    ASSERT_GT(engine.TakeSnapshot(true), 1100);
    const int at = engine.FindEntry(static_cast<std::uint32_t>(last.pid()));
    ASSERT_GE(at, 0) << "the process started last is not listed among " << engine.table().count;
    EXPECT_EQ(engine.table()[at].name, fs::path(late).filename().string());
    EXPECT_EQ(engine.table()[at].path, late);

    std::set<std::uint32_t> listed;
    for (int i = 0; i < engine.table().count; ++i)
        if (engine.table()[i].path == filler) listed.insert(engine.table()[i].processId);
    std::size_t missing = 0;
    for (pid_t pid : fillers.pids()) missing += listed.count(static_cast<std::uint32_t>(pid)) == 0;
    EXPECT_EQ(missing, 0u) << "fillers left out of the full snapshot";

    // The quick snapshot sees them all too.
    engine.TakeSnapshot(false);
    EXPECT_GE(engine.FindEntry(static_cast<std::uint32_t>(last.pid())), 0);
}

}  // namespace
}  // namespace qr::test
