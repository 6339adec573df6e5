// The critical-process question on Linux comes before any signal: the close
// request (SIGTERM) alone ends most system daemons. Helpers run under
// critical names (copies in a scratch folder) inside a pid namespace of
// their own, so that no process of the machine is ever meant; without the
// right to make one, the helpers (ours, acted on by id) run here.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/critical_process.h"
#include "engine_real_kill.h"

namespace qr::test {
namespace {

constexpr const char* kInNamespaceVariable = "QR_TEST_IN_PID_NAMESPACE";

bool InOwnNamespace() {
    const char* value = std::getenv(kInNamespaceVariable);
    return value != nullptr && std::string(value) == "1";
}

// Runs this one test again as the first process of a new pid namespace
// (with its own /proc); false when no namespace can be made here.
bool RanInNewNamespace(const std::string& test) {
    if (geteuid() != 0 || !fs::exists("/usr/bin/unshare")) return false;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    ChildProcess run("/usr/bin/unshare", {"--pid", "--fork", "--mount-proc", "--kill-child", self,
                                          "--gtest_filter=" + test},
                     EnvironmentWith({{kInNamespaceVariable, "1"}}));
    const auto ended = run.WaitForExit(std::chrono::seconds(60));
    if (run.err.find("unshare failed") != std::string::npos) return false;
    EXPECT_TRUE(ExitedWith(ended, 0)) << Describe(ended) << "\n" << run.out << run.err;
    EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;
    return true;
}

// Answers every question as told and notes, at the moment it is asked,
// whether the helper still ran untouched.
class RecordingQuestions : public KillConfirmation {
public:
    RecordingQuestions(ChildProcess& helper, ConfirmResult answer) : helper_(helper), answer_(answer) {}
    ConfirmResult ConfirmKillCritical(std::int32_t, const std::string& name, const std::string&) override {
        asked.push_back("critical " + name);
        runningWhenAsked = helper_.Running();
        return answer_;
    }
    ConfirmResult ConfirmTerminate(std::int32_t, const std::string& name, const std::string&) override {
        asked.push_back("terminate " + name);
        runningWhenAsked = helper_.Running();
        return answer_;
    }
    std::vector<std::string> asked;
    bool runningWhenAsked = false;

private:
    ChildProcess& helper_;
    ConfirmResult answer_;
};

class CriticalGuard : public RealKill {
protected:
    std::unique_ptr<ChildProcess> StartAs(const std::string& helper, const std::string& name) {
        const fs::path copy = folder.path() / name;
        if (!fs::exists(copy)) fs::copy_file(HelperPath(helper), copy);
        auto child = std::make_unique<ChildProcess>(copy.string(), std::vector<std::string>{});
        EXPECT_TRUE(child->WaitForLine("ready")) << name << ": " << child->err;
        return child;
    }
};

TEST_F(CriticalGuard, TheCriticalQuestionComesBeforeAnySignal) {
    const std::string self = "CriticalGuard.TheCriticalQuestionComesBeforeAnySignal";
    if (!InOwnNamespace() && RanInNewNamespace(self)) return;
    // The sleeper ends on the close request at once: had it been sent before
    // the question, the question would never come.
    struct Case {
        const char* helper;
        const char* name;
        ConfirmResult answer;
        std::vector<std::string> asked;
        KillOutcomeKind kind;
        bool runsAfter;
    };
    const Case cases[] = {
        {"qr_helper_sleeper", "sshd", ConfirmResult::Cancel, {"critical sshd"}, KillOutcomeKind::Declined, true},
        {"qr_helper_sleeper", "systemd-journald", ConfirmResult::Cancel, {"critical systemd-journald"},
         KillOutcomeKind::Declined, true},
        {"qr_helper_sleeper", "NetworkManager", ConfirmResult::Ok, {"critical NetworkManager"},
         KillOutcomeKind::Closed, false},
        // Asked once: the yes before the close request stands for the forced kill.
        {"qr_helper_stubborn", "polkitd", ConfirmResult::Ok, {"critical polkitd"}, KillOutcomeKind::Terminated,
         false},
        // Any other process is asked after its grace period, as before.
        {"qr_helper_stubborn", "quiet-guard-helper", ConfirmResult::Cancel, {"terminate quiet-guard-helper"},
         KillOutcomeKind::Declined, true},
        {"qr_helper_sleeper", "quiet-guard-sleeper", ConfirmResult::Cancel, {}, KillOutcomeKind::Closed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto helper = StartAs(c.helper, c.name);
        if (!SnapshotWith(*helper)) continue;
        RecordingQuestions questions(*helper, c.answer);
        const KillOutcome outcome = engine.KillOneProcess(Id(*helper), &questions);
        EXPECT_EQ(questions.asked, c.asked);
        if (!c.asked.empty()) {
            EXPECT_TRUE(questions.runningWhenAsked) << "signalled before the answer";
        }
        EXPECT_EQ(outcome.kind, c.kind);
        if (c.runsAfter) {
            // Untouched: it did not end on a close request since.
            EXPECT_FALSE(helper->WaitForExit(std::chrono::milliseconds(300)).has_value());
            EXPECT_TRUE(helper->Running());
        } else {
            EXPECT_TRUE(helper->WaitForExit().has_value());
        }
    }
}

// Every process this program runs under counts as critical, whatever its
// name; a child of it does not.
TEST(CriticalGuardIds, TheProgramsAncestorsAndTheFirstProcessAreCritical) {
    const auto owned = platform::CreateSystemPlatform();
    platform::SystemFacts& system = owned->roles().facts;
    const auto parent = owned->roles().processes.parentProcessId(OwnProcessId());
    ASSERT_TRUE(parent.ok());
    EXPECT_TRUE(IsCriticalTarget(system, *parent, "an-ordinary-name"));
    EXPECT_TRUE(IsCriticalTarget(system, 1, "an-ordinary-name"));
    EXPECT_NE(CriticalTargetDescription(system, *parent, "an-ordinary-name"), "");
    ChildProcess child(HelperPath("qr_helper_sleeper"), {});
    ASSERT_TRUE(child.WaitForLine("ready"));
    EXPECT_FALSE(IsCriticalTarget(system, static_cast<std::uint32_t>(child.pid()), "qr_helper_sleeper"));
    EXPECT_FALSE(IsCriticalTarget(system, OwnProcessId(), "an-ordinary-name")) << "not an ancestor of itself";
}

}  // namespace
}  // namespace qr::test
