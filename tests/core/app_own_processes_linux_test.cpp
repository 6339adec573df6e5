// A process of the user that made itself non-dumpable (as key agents do):
// the user may no longer read its executable link or its open files, yet
// it is the user's own, and the user lists it and kills it by name.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>

#include "engine_child_process.h"
#include "program_run.h"

namespace qr::test {
namespace {

// Root may read every link: there, the program and the helper both run as
// a spare account, whose home the test hands over to it.
constexpr uid_t kSpareAccount = 65534;

class UndumpableProcess : public InstalledProgram {
protected:
    void SetUp() override {
        InstalledProgram::SetUp();
        if (HasFatalFailure() || geteuid() != 0) return;
        asUser = {"--reuid=" + std::to_string(kSpareAccount), "--regid=" + std::to_string(kSpareAccount),
                  "--clear-groups"};
        ASSERT_EQ(lchown(home.path().c_str(), kSpareAccount, kSpareAccount), 0);
        for (const auto& entry : fs::recursive_directory_iterator(home.path()))
            ASSERT_EQ(lchown(entry.path().c_str(), kSpareAccount, kSpareAccount), 0) << entry.path();
    }

    // program with args, as the user whose processes are looked at.
    std::pair<std::string, std::vector<std::string>> AsUser(const std::string& program,
                                                            std::vector<std::string> args) const {
        if (asUser.empty()) return {program, args};
        std::vector<std::string> all = asUser;
        all.push_back(program);
        all.insert(all.end(), args.begin(), args.end());
        return {"/usr/bin/setpriv", all};
    }

    std::unique_ptr<ChildProcess> StartHelper(const std::string& name) {
        const auto [program, args] = AsUser(CopyAs("qr_helper_undumpable", name), {});
        auto child = std::make_unique<ChildProcess>(program, args, env);
        EXPECT_TRUE(child->WaitForLine("ready")) << child->err;
        return child;
    }

    std::unique_ptr<ChildProcess> RunAsUser(const std::vector<std::string>& programArgs) {
        const auto [program, args] = AsUser(QR_PROGRAM_PATH, programArgs);
        return RunToEnd(program, args, env);
    }

    std::string UserName() const {
        const passwd* account = getpwuid(asUser.empty() ? getuid() : kSpareAccount);
        return account != nullptr ? account->pw_name : std::to_string(kSpareAccount);
    }

    std::vector<std::string> asUser;
};

TEST_F(UndumpableProcess, IsListedWithoutItsPathAndKilledByNameThroughItsPidfd) {
    // Longer than the kernel's 15-byte process name, which the listing must
    // not cut.
    const std::string name = "qr-undumpable-helper-" + std::to_string(getpid());
    auto helper = StartHelper(name);
    const std::string id = std::to_string(helper->pid());

    auto list = RunAsUser({"--list"});
    ASSERT_TRUE(Exited0(list->WaitForExit())) << list->err;
    const std::string row = name + "\t" + id + "\t" + (sizeof(void*) == 8 ? "64 Bits" : "32 Bits") + "\t" +
                            UserName() + "\t";
    const auto lines = Lines(list->out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end())
        << "the row, its path empty: " << row << "\n" << list->out;

    auto kill = RunAsUser({"/NO_SPLASH", name});
    ASSERT_TRUE(Exited0(kill->WaitForExit())) << kill->err;
    const auto outcome = Lines(kill->out);
    ASSERT_EQ(outcome.size(), 1u) << kill->out << kill->err;
    EXPECT_EQ(outcome[0].rfind("Process " + name + " (Id: " + id + ") Killed by Sending Message WM_CLOSE", 0), 0u)
        << outcome[0];
    EXPECT_TRUE(Exited0(helper->WaitForExit())) << "it ended on its close request";
    const auto rows = EventRows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), outcome[0]), rows.end()) << kill->err;
}

// A process of another account (root's, seen by the spare account): it is
// listed with what every user may read, its path empty, and a kill of it
// names the refusal of the signal.
TEST_F(UndumpableProcess, AnotherAccountsProcessIsListedAndItsKillRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to start a process of another account";
    const std::string name = "qr-root-owned-helper-" + std::to_string(getpid());
    ChildProcess helper(CopyAs("qr_helper_sleeper", name), {}, env);
    ASSERT_TRUE(helper.WaitForLine("ready")) << helper.err;
    const std::string id = std::to_string(helper.pid());

    auto list = RunAsUser({"--list"});
    ASSERT_TRUE(Exited0(list->WaitForExit())) << list->err;
    const auto lines = Lines(list->out);
    const std::string start = name + "\t" + id + "\t";
    const auto row = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind(start, 0) == 0;
    });
    ASSERT_NE(row, lines.end()) << "root's helper is listed for the spare account:\n" << list->out;
    EXPECT_EQ(row->substr(row->rfind('\t')), "\t") << "its path could not be read: " << *row;
    EXPECT_NE(row->find("\troot\t"), std::string::npos) << *row;

    auto kill = RunAsUser({"/NO_SPLASH", name});
    kill->WaitForExit();
    const auto outcome = Lines(kill->out);
    ASSERT_EQ(outcome.size(), 1u) << kill->out << kill->err;
    EXPECT_EQ(outcome[0], "Unable to Kill Process (Id: " + id + ") - Reason: Operation not permitted");
    EXPECT_FALSE(helper.WaitForExit(std::chrono::milliseconds(200)).has_value()) << "it still runs";
}

}  // namespace
}  // namespace qr::test
