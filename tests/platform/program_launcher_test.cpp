// Starting the browser and the elevated program, with stand-in xdg-open and
// pkexec scripts placed first on PATH.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/linux/own_error_codes.h"
#include "test_system.h"
#include "platform/linux/program_launcher.h"
#include "test_support.h"

namespace qr::platform::linux_impl {
namespace {

using namespace std::chrono_literals;

class Launcher : public ::testing::Test {
protected:
    // Writes an executable script named name into the PATH folder.
    std::string script(const std::string& name, const std::string& body) {
        std::string path = dir.write("bin/" + name, "#!/bin/sh\n" + body);
        chmod(path.c_str(), 0755);
        return path;
    }
    std::string bin() const { return dir.path() + "/bin"; }
    // Waits (bounded) until file has content; returns it.
    std::string waitForFile(const std::string& path) {
        for (int i = 0; i < 1000; ++i) {
            std::string content = test::readFile(path);
            if (!content.empty() && content.back() == '\n') return content;
            std::this_thread::sleep_for(10ms);
        }
        return {};
    }
    // The process is gone and was reaped (no zombie left).
    static bool reaped(pid_t pid) {
        for (int i = 0; i < 1000; ++i) {
            if (kill(pid, 0) != 0 && errno == ESRCH) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    test::TempDir dir;
    TestSystem platform;
};

TEST_F(Launcher, OnlyHttpAndHttpsUrlsAreOpened) {
    test::ScopedEnv path("PATH", dir.path() + "/empty");
    for (const char* url : {"file:///etc/passwd", "-http://x", "--help", "javascript:alert(1)", "", "httpx://a",
                            "ftp://example.org/"}) {
        Status opened = platform.desktop.openUrl(url);
        EXPECT_EQ(opened.error, EINVAL) << url;
    }
    // Accepted URLs go on to the start, which fails here for want of xdg-open.
    EXPECT_EQ(platform.desktop.openUrl("https://example.org/").error, ENOENT);
    EXPECT_EQ(platform.desktop.openUrl("HTTP://example.org/").error, ENOENT);
}

TEST_F(Launcher, UrlReachesXdgOpenAsOneArgumentAndTheChildIsReaped) {
    std::string record = dir.path() + "/args";
    script("xdg-open", "echo $$ > '" + record + ".pid'\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" +
                           record + "'\n");
    test::ScopedEnv path("PATH", bin() + ":/usr/bin:/bin");
    std::string url = "http://example.org/a b?x=$(touch /tmp/qr-never)&y=`id`;z|w";
    ASSERT_TRUE(platform.desktop.openUrl(url).ok());
    EXPECT_EQ(waitForFile(record), "[" + url + "]\n");
    pid_t child = std::stoi(waitForFile(record + ".pid"));
    EXPECT_TRUE(reaped(child));
    EXPECT_FALSE(std::filesystem::exists("/tmp/qr-never"));
}

TEST_F(Launcher, ElevationFailsWhenPkexecIsMissingOrDeclines) {
    {
        test::ScopedEnv path("PATH", dir.path() + "/empty");
        EXPECT_EQ(platform.desktop.relaunchElevated({"/NO_SPLASH"}).error, kElevationUnavailable);
    }
    // The platform tells the user's reason in words of its own.
    struct Case {
        const char* body;
        int error;
        int told;
    } cases[] = {{"exit 126\n", ECANCELED, kElevationDeclined},
                 {"exit 127\n", EACCES, kElevationRefused},
                 {"exit 0\n", EACCES, kElevationRefused}};
    for (const Case& c : cases) {
        script("pkexec", c.body);
        test::ScopedEnv path("PATH", bin() + ":/usr/bin:/bin");
        EXPECT_EQ(relaunchWithPkexec(test::helperPath("qr_helper_sleeper"), {}, 20s).error, c.error) << c.body;
        const Status started = platform.desktop.relaunchElevated({"/NO_SPLASH"});
        EXPECT_EQ(started.error, c.told) << c.body;
        EXPECT_NE(platform.facts.errorText(started.error).find("administrator"), std::string::npos) << c.body;
    }
}

TEST_F(Launcher, ElevationSucceedsOncePkexecHasBecomeTheProgram) {
    std::string pidFile = dir.path() + "/pid";
    std::string argsFile = dir.path() + "/args";
    script("pkexec", "echo $$ > '" + pidFile + "'\nprintf '%s|' \"$@\" > '" + argsFile + "'\nexec \"$@\"\n");
    test::ScopedEnv path("PATH", bin() + ":/usr/bin:/bin");
    std::string program = std::filesystem::canonical(test::helperPath("qr_helper_sleeper")).string();
    Status relaunched = relaunchWithPkexec(program, {"/NO_SPLASH", "two words"}, 20s);
    pid_t pid = std::stoi(waitForFile(pidFile));
    EXPECT_TRUE(relaunched.ok()) << relaunched.error;
    EXPECT_EQ(test::readFile(argsFile), program + "|/NO_SPLASH|two words|");
    kill(pid, SIGTERM);  // the sleeper ends on it and is reaped by the launcher
    EXPECT_TRUE(reaped(pid));
}

TEST_F(Launcher, ElevationThatNeverAnswersIsWithdrawn) {
    std::string pidFile = dir.path() + "/pid";
    script("pkexec", "echo $$ > '" + pidFile + "'\nexec sleep 30\n");
    test::ScopedEnv path("PATH", bin() + ":/usr/bin:/bin");
    EXPECT_EQ(relaunchWithPkexec(test::helperPath("qr_helper_sleeper"), {}, 300ms).error, ETIMEDOUT);
    pid_t pid = std::stoi(waitForFile(pidFile));
    EXPECT_TRUE(reaped(pid));
}

}  // namespace
}  // namespace qr::platform::linux_impl
