// The live table over real processes: a timed refresh keeps the processes
// it knows in place with fresh values, adds the new, drops the ended, and
// tells a busy process from an idle one; processes that come and go leave
// no memory behind in the table.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "engine/live_refresh.h"
#include "engine/process_engine.h"
#include "engine_child_process.h"

namespace qr::test {
namespace {

// A child that keeps one core busy; ended by the test with SIGKILL, and by
// its alarm should the test crash first.
pid_t StartSpinner() {
    const pid_t busy = fork();
    if (busy == 0) {
        alarm(30);
        volatile unsigned long spin = 0;
        for (;;) spin = spin + 1;
    }
    return busy;
}

class LiveRefreshTest : public ::testing::Test {
protected:
    std::string Sleeper() {
        const fs::path copy = folder.path() / ("qrlive-" + std::to_string(OwnProcessId()));
        if (!fs::exists(copy)) fs::copy_file(HelperPath("qr_helper_sleeper"), copy);
        return copy.string();
    }
    std::unique_ptr<ChildProcess> StartReady(const std::string& argument = "--an-argument") {
        auto child = std::make_unique<ChildProcess>(Sleeper(), std::vector<std::string>{argument});
        EXPECT_TRUE(child->WaitForLine("ready"));
        return child;
    }
    const ProcessEntry* Find(std::uint32_t id) const {
        const int at = engine.FindEntry(id);
        return at < 0 ? nullptr : &engine.table()[at];
    }

    ScratchFolder folder;
    std::unique_ptr<platform::SystemPlatform> owned = platform::CreateSystemPlatform();
    ProcessEngine engine{EngineRolesOf(owned->roles())};
    LiveRefresh live{engine};
};

TEST_F(LiveRefreshTest, KnownProcessesStayNewOnesComeEndedOnesGo) {
    auto stays = StartReady();
    auto ends = StartReady();
    live.FullSnapshot();
    const ProcessEntry* listed = Find(stays->pid());
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->threads, 1u);
    EXPECT_EQ(listed->parentId, OwnProcessId());
    EXPECT_GT(listed->workingSet, 0u);
    EXPECT_GT(listed->privateBytes, 0u);
    EXPECT_LE(listed->privateBytes, listed->workingSet + listed->swappedBytes);
    EXPECT_NE(listed->commandLine.find("--an-argument"), std::string::npos) << listed->commandLine;
    const std::uint64_t instance = listed->sampleInstance;

    auto comes = StartReady();
    ends->Kill();
    ASSERT_TRUE(ends->WaitForExit().has_value());
    const LiveChanges changes = live.Refresh();

    ASSERT_TRUE(changes.listed);
    const auto added = std::find_if(changes.added.begin(), changes.added.end(),
                                    [&](const auto& a) { return a.first == comes->pid(); });
    EXPECT_NE(added, changes.added.end()) << "the new process is added";
    EXPECT_TRUE(std::none_of(changes.added.begin(), changes.added.end(),
                             [&](const auto& a) { return a.first == stays->pid(); }))
        << "a known process is not read again as new";
    const auto ended = std::find_if(changes.ended.begin(), changes.ended.end(),
                                    [&](const ProcessEntry& e) { return e.processId == ends->pid(); });
    ASSERT_NE(ended, changes.ended.end()) << "the ended process leaves";
    EXPECT_EQ(ended->name, fs::path(Sleeper()).filename().string()) << "it leaves as it was seen";
    EXPECT_EQ(Find(ends->pid()), nullptr);
    ASSERT_NE(Find(comes->pid()), nullptr);
    EXPECT_NE(Find(comes->pid())->commandLine.find("--an-argument"), std::string::npos);
    ASSERT_NE(Find(stays->pid()), nullptr);
    EXPECT_EQ(Find(stays->pid())->sampleInstance, instance);
    EXPECT_EQ(Find(stays->pid())->cpuTenths, 0) << "an idle process uses no CPU";
}

TEST_F(LiveRefreshTest, ASnapshotTakenByAnotherPartMakesNoProcessNew) {
    auto ends = StartReady();
    // Start stamps count in clock ticks: the two must differ.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto stays = StartReady();
    live.FullSnapshot();
    // A scan pass kills one and refills the table with a snapshot of its
    // own, in which the later processes move up a slot.
    ends->Kill();
    ASSERT_TRUE(ends->WaitForExit().has_value());
    engine.TakeSnapshot(true);
    const LiveChanges changes = live.Refresh();
    EXPECT_TRUE(std::none_of(changes.added.begin(), changes.added.end(),
                             [&](const auto& a) { return a.first == stays->pid(); }))
        << "a process listed all along is not new";
    ASSERT_NE(Find(stays->pid()), nullptr);
    EXPECT_NE(Find(stays->pid())->commandLine.find("--an-argument"), std::string::npos);
    EXPECT_EQ(Find(stays->pid())->threads, 1u);
    live.Refresh();
    EXPECT_EQ(Find(stays->pid())->cpuTenths, 0) << "its share is taken again from the next refresh";
}

// Bytes the table's slots hold for command lines beyond the text of the
// processes it lists now (slots past the count included).
std::size_t CommandLineSlack(const ProcessTable& table) {
    std::size_t held = 0, used = 0;
    for (const ProcessEntry& entry : table.entries) held += entry.commandLine.capacity();
    for (int i = 0; i < table.count; ++i) used += table[i].commandLine.size();
    return held - used;
}

// A builder's compilers come and go with command lines of many kilobytes;
// the short-lived processes after them must not keep those in their slots,
// or the table grows towards the longest line each slot ever held.
TEST_F(LiveRefreshTest, EndedProcessesLeaveNoCommandLineBehind) {
    constexpr int kProcesses = 16;
    const std::string longArgument(16 * 1024, 'x');
    live.FullSnapshot();
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int i = 0; i < kProcesses; ++i) children.push_back(StartReady(longArgument));
    live.Refresh();
    for (auto& child : children) child->Kill();
    for (auto& child : children) ASSERT_TRUE(child->WaitForExit().has_value());
    children.clear();
    const LiveChanges ended = live.Refresh();
    EXPECT_GE(ended.ended.size(), static_cast<std::size_t>(kProcesses));
    for (int i = 0; i < kProcesses; ++i) children.push_back(StartReady());
    live.Refresh();
    // Sixteen lines of 16 KiB were held before; what the machine's other
    // processes leave is far below that.
    EXPECT_LT(CommandLineSlack(engine.table()), 64u * 1024u);
}

TEST_F(LiveRefreshTest, ABusyProcessShowsItsShareOfTheMachine) {
    const pid_t busy = StartSpinner();
    ASSERT_GT(busy, 0);
    live.FullSnapshot();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    live.Refresh();
    const ProcessEntry* entry = Find(static_cast<std::uint32_t>(busy));
    const int tenths = entry != nullptr ? entry->cpuTenths : -2;
    const unsigned processors = owned->roles().processes.processSampler()->ProcessorCount();
    kill(busy, SIGKILL);
    waitpid(busy, nullptr, 0);
    // One busy core of the machine's, within what a loaded machine leaves it.
    const int oneCore = static_cast<int>(1000 / processors);
    EXPECT_GT(tenths, oneCore / 4) << "of " << processors << " processors";
    EXPECT_LE(tenths, oneCore + 5);
}

// The machine's processes, read as a loaded machine reads them: reading one
// process takes long, and the system lists the processes in another order
// at each refresh, so the busy process is read at the start of one pass and
// at the end of the next.
class SlowToReadProcesses : public platform::Processes, public platform::ProcessSampler {
public:
    SlowToReadProcesses(platform::Processes& real, std::uint32_t slow, std::chrono::milliseconds readTime)
        : real_(real), sampler_(*real.processSampler()), slow_(slow), readTime_(readTime) {}

    platform::ProcessResult<std::vector<std::uint32_t>> enumerateProcessIds() override {
        auto ids = real_.enumerateProcessIds();
        if (ids && (passes_++ % 2) == 1) std::reverse(ids->begin(), ids->end());
        return ids;
    }
    platform::ProcessResult<platform::ProcessHandlePtr> openProcess(std::uint32_t id) override { return real_.openProcess(id); }
    platform::ProcessResult<platform::ProcessHandlePtr> openProcessWithPrivilege(std::uint32_t id) override {
        return real_.openProcessWithPrivilege(id);
    }
    std::uint32_t ownProcessId() const override { return real_.ownProcessId(); }
    platform::ProcessResult<std::string> peekImagePath(std::uint32_t id) override { return real_.peekImagePath(id); }
    platform::ProcessResult<std::uint32_t> parentProcessId(std::uint32_t id) override {
        return real_.parentProcessId(id);
    }
    platform::ProcessResult<std::unique_ptr<platform::ProcessEvents>> openProcessEvents() override {
        return real_.openProcessEvents();
    }
    platform::ProcessResult<platform::ProcessHandlePtr> openProcessToList(std::uint32_t id) override {
        return real_.openProcessToList(id);
    }
    platform::ProcessSampler* processSampler() override { return this; }

    void BeginPass() override { sampler_.BeginPass(); }
    platform::Result<platform::ProcessSample> Sample(std::uint32_t id, bool withSwap) override {
        if (id == slow_) std::this_thread::sleep_for(readTime_);
        return sampler_.Sample(id, withSwap);
    }
    platform::Result<std::string> CommandLine(std::uint32_t id) override { return sampler_.CommandLine(id); }
    unsigned ProcessorCount() const override { return sampler_.ProcessorCount(); }

private:
    platform::Processes& real_;
    platform::ProcessSampler& sampler_;
    std::uint32_t slow_;
    std::chrono::milliseconds readTime_;
    int passes_ = 0;
};

TEST_F(LiveRefreshTest, ABusyProcessReadAtOtherMomentsOfEachPassKeepsItsShare) {
    auto slow = StartReady();
    const pid_t busy = StartSpinner();
    ASSERT_GT(busy, 0);
    const platform::PlatformRoles& real = owned->roles();
    SlowToReadProcesses processes(real.processes, slow->pid(), std::chrono::milliseconds(300));
    ProcessEngine slowEngine{EngineRoles{processes, real.control, real.files, real.facts}};
    LiveRefresh slowLive{slowEngine};
    slowLive.FullSnapshot();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    slowLive.Refresh();
    const int at = slowEngine.FindEntry(static_cast<std::uint32_t>(busy));
    const int tenths = at >= 0 ? slowEngine.table()[at].cpuTenths : -2;
    const unsigned processors = processes.ProcessorCount();
    kill(busy, SIGKILL);
    waitpid(busy, nullptr, 0);
    // A process of one thread uses one core at most. Taken over the refresh
    // interval, the read 300 ms apart either way made it two or three.
    const int oneCore = static_cast<int>(1000 / processors);
    EXPECT_GT(tenths, oneCore / 4) << "of " << processors << " processors";
    EXPECT_LE(tenths, oneCore + 5) << "of " << processors << " processors";
}

}  // namespace
}  // namespace qr::test
