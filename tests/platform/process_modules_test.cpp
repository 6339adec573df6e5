// The modules of a process (its mapped files) and its command line on
// Linux: the parsers with small fixtures, and real helper processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "test_system.h"
#include "platform/linux/mapped_modules.h"
#include "platform/linux/process_command_line.h"
#include "test_support.h"

namespace qr::platform::linux_impl {
namespace {

TEST(MappedModules, DistinctFilesInOrderOfFirstAppearance) {
    const char* maps =
        "55d0c0000000-55d0c0002000 r--p 00000000 fe:01 1311 /usr/bin/prog\n"
        "55d0c0002000-55d0c0008000 r-xp 00002000 fe:01 1311 /usr/bin/prog\n"
        "55d0c1000000-55d0c1021000 rw-p 00000000 00:00 0                          [heap]\n"
        "7f0000000000-7f0000021000 rw-p 00000000 00:00 0 \n"
        "7f1000000000-7f1000028000 r--p 00000000 fe:01 2002                       /usr/lib/x86_64-linux-gnu/libc.so.6\n"
        "7f1000028000-7f100019d000 r-xp 00028000 fe:01 2002                       /usr/lib/x86_64-linux-gnu/libc.so.6\n"
        "7f2000000000-7f2000001000 r--p 00000000 fe:01 3003                       /opt/my tools/lib (x).so\n"
        "7f3000000000-7f3000001000 r--p 00000000 fe:01 4004                       /usr/lib/old.so (deleted)\n"
        "7f4000000000-7f4000100000 rw-s 00000000 00:01 5005                       /memfd:wayland-shm (deleted)\n"
        "7f5000000000-7f5000100000 rw-s 00000000 00:01 6006                       /SYSV00000000 (deleted)\n"
        "7f6000000000-7f6000100000 rw-s 00000000 00:01 7007                       /dev/zero (deleted)\n"
        "7f7000000000-7f7000001000 r--s 00000000 fe:01 8008                       /usr/share/fonts/a.ttf\n"
        "7f8000000000-7f8000001000 r--p 00001000 fe:01 2002                       /usr/lib/x86_64-linux-gnu/libc.so.6\n"
        "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                          [stack]\n"
        "7ffd10000000-7ffd10002000 r-xp 00000000 00:00 0                          [vdso]\n"
        "7ff9000000";  // cut short
    std::vector<std::string> expected = {"/usr/bin/prog", "/usr/lib/x86_64-linux-gnu/libc.so.6",
                                         "/opt/my tools/lib (x).so", "/usr/lib/old.so", "/usr/share/fonts/a.ttf"};
    EXPECT_EQ(parseMappedFiles(maps), expected);
    EXPECT_TRUE(parseMappedFiles("").empty());
}

TEST(MappedModules, ExecutableFirstWhenMapped) {
    std::vector<std::string> files = {"/usr/lib/ld.so", "/usr/bin/prog", "/usr/lib/libc.so.6"};
    std::vector<ModuleEntry> modules = modulesOf(files, "/usr/bin/prog");
    ASSERT_EQ(modules.size(), 3u);
    EXPECT_EQ(modules[0].name, "prog");
    EXPECT_EQ(modules[0].path, "/usr/bin/prog");
    EXPECT_EQ(modules[1].path, "/usr/lib/ld.so");
    EXPECT_EQ(modules[2].name, "libc.so.6");
    // An executable that is not mapped adds nothing.
    EXPECT_EQ(modulesOf(files, "/usr/bin/other").front().path, "/usr/lib/ld.so");
    EXPECT_EQ(modulesOf(files, "").size(), 3u);
}

TEST(ProcessCommandLine, ArgumentsJoinedByBlanks) {
    using namespace std::string_literals;
    struct Case {
        std::string cmdline;
        const char* joined;
    } cases[] = {
        {"/usr/bin/prog\0-v\0file name\0"s, "/usr/bin/prog -v file name"},
        {"prog\0\0last\0"s, "prog  last"},
        {"renamed process title\0\0\0\0"s, "renamed process title"},
        {"no terminator"s, "no terminator"},
        {""s, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(joinCommandLine(c.cmdline), c.joined);
}

std::string canonical(const std::string& path) { return std::filesystem::canonical(path).string(); }

TEST(ProcessModulesOfAHelper, ExecutableFirstThenItsLibrariesAndALoadedObject) {
    test::TempDir dir;
    // A copy under a name with blanks, so that it is surely its own mapping.
    const std::string object = dir.path() + "/loaded module (copy).so";
    std::filesystem::copy_file(QR_LOADABLE_MODULE, object);
    test::ChildProcess helper(test::helperPath("qr_helper_module_host"), {"--load", object});
    ASSERT_TRUE(helper.waitForLine("ready"));

    TestSystem platform;
    Result<std::vector<ModuleEntry>> modules = platform.details.readModules(static_cast<std::uint32_t>(helper.pid()));
    ASSERT_TRUE(modules) << platform.facts.errorText(modules.error());
    ASSERT_FALSE(modules->empty());
    EXPECT_EQ(modules->front().path, canonical(test::helperPath("qr_helper_module_host")));
    EXPECT_EQ(modules->front().name, "qr_helper_module_host");

    std::set<std::string> paths;
    bool libc = false, loaded = false;
    for (const ModuleEntry& module : *modules) {
        EXPECT_TRUE(paths.insert(module.path).second) << "listed twice: " << module.path;
        EXPECT_EQ(module.name, std::filesystem::path(module.path).filename().string());
        libc = libc || module.name == "libc.so.6";
        loaded = loaded || module.path == canonical(object);
    }
    EXPECT_TRUE(libc);
    EXPECT_TRUE(loaded);

    // The list is read afresh: the process's own list has what it has now.
    Result<std::vector<ModuleEntry>> own = platform.details.readModules(static_cast<std::uint32_t>(getpid()));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->front().path, canonical("/proc/self/exe"));
    EXPECT_FALSE(std::any_of(own->begin(), own->end(), [&](const ModuleEntry& m) { return m.path == canonical(object); }));
}

TEST(ProcessModulesOfAHelper, GoneProcessGivesTheSystemsReason) {
    test::ChildProcess helper(test::helperPath("qr_helper_module_host"));
    ASSERT_TRUE(helper.waitForLine("ready"));
    const auto pid = static_cast<std::uint32_t>(helper.pid());
    helper.kill();
    TestSystem platform;
    Result<std::vector<ModuleEntry>> modules = platform.details.readModules(pid);
    ASSERT_FALSE(modules);
    EXPECT_EQ(modules.error(), ENOENT);
}

// Reads the modules of target in a child that runs as an unprivileged
// account when this test runs as root; the child's exit code is the errno.
int errorReadingModulesUnprivileged(pid_t target) {
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        TestSystem platform;
        Result<std::vector<ModuleEntry>> modules = platform.details.readModules(static_cast<std::uint32_t>(target));
        _exit(modules ? 0 : modules.error());
    }
    if (child < 0) return -1;
    for (int i = 0; i < 1000; ++i) {  // at most 10 s
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

TEST(ProcessModulesOfAHelper, AnotherAccountsProcessIsPermissionDenied) {
    // Undumpable: even the same account may not look in without privilege.
    test::ChildProcess helper(test::helperPath("qr_helper_module_host"), {"--undumpable"});
    ASSERT_TRUE(helper.waitForLine("ready"));
    int error = errorReadingModulesUnprivileged(helper.pid());
    ASSERT_EQ(error, EACCES);
    EXPECT_EQ(TestSystem().facts.errorText(error), "Permission denied");
}

TEST(ProcessCommandLineOfAHelper, AsItWasStarted) {
    test::ChildProcess helper(test::helperPath("qr_helper_module_host"), {"--no-such-switch", "two words"});
    ASSERT_TRUE(helper.waitForLine("ready"));
    TestSystem platform;
    Result<std::string> line = platform.details.readCommandLine(static_cast<std::uint32_t>(helper.pid()));
    ASSERT_TRUE(line) << platform.facts.errorText(line.error());
    EXPECT_EQ(*line, test::helperPath("qr_helper_module_host") + " --no-such-switch two words");
}

}  // namespace
}  // namespace qr::platform::linux_impl
