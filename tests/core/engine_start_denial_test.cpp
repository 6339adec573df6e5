// The choices of denial at start without the kernel: which names are never
// denied, the lines said once per scan start, and what a list change keeps.
#include <gtest/gtest.h>

#include "engine/start_denial.h"
#include "fake_platform.h"

namespace qr::test {
namespace {

namespace pf = qr::platform;

class FakeDenial final : public pf::ExecDenial {
public:
    explicit FakeDenial(std::vector<std::string>* marked) : marked_(marked) {}
    std::optional<std::string> Mark(const std::string& path) override {
        marked_->push_back(path);
        return std::nullopt;
    }
    std::vector<std::string> MarkedFiles() override { return {}; }
    std::vector<pf::ExecDenialRefusal> Refusals() override { return refusals; }
    std::vector<pf::ExecDenialRefusal> refusals;

private:
    std::vector<std::string>* marked_;
};

class StartDenialRulesTest : public ::testing::Test {
protected:
    StartDenial::Parts Parts() {
        return {.facts = platform,
                .files = platform,
                .post = [](std::function<void()> work) { work(); },
                .open = [this](const pf::ExecDenialPlan& plan, pf::ExecDenial::OnDenied onDenied) -> pf::ExecDenialOpen {
                    plans.push_back(plan);
                    reader = std::move(onDenied);
                    if (!refusal.empty()) return {nullptr, refusal};
                    auto denial = std::make_unique<FakeDenial>(&marked);
                    denial->refusals = fileRefusals;
                    return {std::move(denial), {}};
                },
                .folders = [] { return std::vector<std::string>{"/usr/bin"}; },
                .extraFolders = {"/scratch"}};
    }
    static std::vector<std::string> Texts(const std::vector<ScanReport>& reports) {
        std::vector<std::string> texts;
        for (const ScanReport& report : reports) texts.push_back(report.text);
        return texts;
    }

    FakePlatform platform;
    std::vector<pf::ExecDenialPlan> plans;
    pf::ExecDenial::OnDenied reader;
    std::string refusal;
    std::vector<pf::ExecDenialRefusal> fileRefusals;
    std::vector<std::string> marked;
    std::vector<std::string> denied;
    StartDenial denial{Parts()};
};

TEST_F(StartDenialRulesTest, CriticalAndLibraryNamesAreNeverMarkedAndSaidOncePerStart) {
    const std::vector<std::string> names{"tool.exe", "svchost.exe", "libc.so.6", "plugin.so"};
    const auto said = Texts(denial.Start(names, [](const ScanReport&, const std::string&) {}));
    EXPECT_EQ(said, (std::vector<std::string>{
                        "Process svchost.exe Not Denied at Start (Critical System Process): it is killed at its exec "
                        "instead",
                        "Process libc.so.6 Not Denied at Start (Name of a Library): it is killed at its exec instead",
                        "Process plugin.so Not Denied at Start (Name of a Library): it is killed at its exec instead"}));
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].names, std::vector<std::string>{"tool.exe"});
    EXPECT_EQ(plans[0].folders, (std::vector<std::string>{"/usr/bin", "/scratch"}));
    EXPECT_TRUE(Texts(denial.ListChanged(names)).empty()) << "said once per scan start";
    EXPECT_EQ(Texts(denial.Start(names, [](const ScanReport&, const std::string&) {})).size(), 3u) << "and again at the next start";
}

TEST_F(StartDenialRulesTest, NotAvailableIsSaidOncePerStartWithItsReason) {
    struct Case {
        std::string openRefusal;
        std::vector<pf::ExecDenialRefusal> fileRefusals;
        std::string reason;
    };
    const Case cases[] = {
        {"not running as root", {}, "not running as root"},
        {"", {{"/mnt/x/tool.exe", "Operation not supported"}}, "/mnt/x/tool.exe: Operation not supported"},
    };
    for (const Case& c : cases) {
        refusal = c.openRefusal;
        fileRefusals = c.fileRefusals;
        const std::string line =
            "Denial at Start not available (" + c.reason + "): listed programs are killed at their exec instead";
        EXPECT_EQ(Texts(denial.Start({"tool.exe"}, [](const ScanReport&, const std::string&) {})), std::vector<std::string>{line});
        EXPECT_TRUE(Texts(denial.ListChanged({"tool.exe", "other.exe"})).empty()) << c.reason;
        EXPECT_EQ(Texts(denial.Start({"tool.exe"}, [](const ScanReport&, const std::string&) {})), std::vector<std::string>{line});
        denial.Stop();
    }
}

TEST_F(StartDenialRulesTest, DenialsOfTheRunningScanAreReportedAndSeenFilesFollowTheList) {
    denial.Start({"tool.exe", "other.exe"}, [this](const ScanReport& line, const std::string&) { denied.push_back(line.text); });
    denial.Seen("tool.exe", "C:\\apps\\tool.exe");
    denial.Seen("unlisted.exe", "C:\\apps\\unlisted.exe");
    denial.Seen("other.exe", "C:\\apps\\other.exe");
    EXPECT_EQ(marked, (std::vector<std::string>{"C:\\apps\\tool.exe", "C:\\apps\\other.exe"}));

    reader({"C:\\apps\\tool.exe", 42, "C:\\shell\\cmd.exe"});
    reader({"C:\\apps\\tool.exe", 43, ""});
    EXPECT_EQ(denied, (std::vector<std::string>{
                          "Process tool.exe Denied at Start (Path: C:\\apps\\tool.exe) - Started by cmd.exe (Id: 42)",
                          "Process tool.exe Denied at Start (Path: C:\\apps\\tool.exe) - Started by Unknown Process "
                          "Name (Id: 43)"}));

    // The new group gets the seen files whose names stay listed.
    marked.clear();
    denial.ListChanged({"tool.exe"});
    EXPECT_EQ(marked, std::vector<std::string>{"C:\\apps\\tool.exe"});
    auto earlier = reader;
    denial.Stop();
    earlier({"C:\\apps\\tool.exe", 44, "C:\\shell\\cmd.exe"});
    EXPECT_EQ(denied.size(), 2u) << "a denial that arrives after the scan stopped is not reported";
}

}  // namespace
}  // namespace qr::test
