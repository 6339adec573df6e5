// The snapshot's rules over the in-memory platform: which processes enter
// the table, what each snapshot fills, the drive conversion, any number.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/process_engine.h"
#include "fake_platform.h"

namespace qr::test {
namespace {

TEST(DriveMap, TakesTheMappingsInOrderAndAtMost24) {
    FakePlatform platform;
    platform.drives.clear();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string drive = std::string(1, letter) + ":";
        platform.drives.push_back({drive, "\\Device\\Vol" + drive, "source " + drive});
    }
    ProcessEngine engine(EngineRolesFrom(platform));
    ASSERT_EQ(engine.driveMap().count, 24);
    EXPECT_EQ(engine.driveMap().drives[0], "A:");
    EXPECT_EQ(engine.driveMap().targets[23], "\\Device\\VolX:");
    EXPECT_EQ(engine.driveMap().sources[23], "source X:");
}

struct ConversionCase {
    const char* devicePath;
    const char* path;      // empty: no drive matches
    const char* name;
    const char* baseName;
    const char* extension;
};

// Names each case by its device path in the test list.
void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.devicePath; }

class ConvertDevicePathTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertDevicePathTest, SplitsTheDriveLetterPath) {
    const ConversionCase& c = GetParam();
    FakePlatform platform;
    ProcessEngine engine(EngineRolesFrom(platform));
    ProcessEntry slot;
    slot.name = kUnknownProcessName;
    slot.devicePath = c.devicePath;
    engine.ConvertDevicePath(slot);
    EXPECT_EQ(slot.path, c.path);
    EXPECT_EQ(slot.name, c.name);
    EXPECT_EQ(slot.baseName, c.baseName);
    EXPECT_EQ(slot.extension, c.extension);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ConvertDevicePathTest,
    ::testing::Values(
        ConversionCase{"\\Device\\HarddiskVolume1\\Windows\\notepad.exe", "C:\\Windows\\notepad.exe", "notepad.exe",
                       "notepad", "exe"},
        // Both C: and D: start this path; the later letter wins.
        ConversionCase{"\\Device\\HarddiskVolume10\\x.exe", "D:\\x.exe", "x.exe", "x", "exe"},
        // No extension: the name is the base name and a dot.
        ConversionCase{"\\Device\\HarddiskVolume1\\bin\\tool", "C:\\bin\\tool", "tool.", "tool", ""},
        ConversionCase{"\\Device\\HarddiskVolume1\\a.b\\setup.exe.bak", "C:\\a.b\\setup.exe.bak", "setup.exe.bak",
                       "setup.exe", "bak"},
        // A network path or a volume without a letter keeps the unknown name.
        ConversionCase{"\\Device\\Mup\\server\\share\\x.exe", "", "Unknown Process Name", "", ""},
        ConversionCase{"\\Device\\HarddiskVolume7\\x.exe", "", "Unknown Process Name", "", ""}));

TEST(TakeSnapshot, KeepsOnlyProcessesThatCouldBeOpenedReadAndConverted) {
    FakePlatform platform;
    platform.Add(0, "\\Device\\HarddiskVolume1\\idle.exe");  // the idle process never enters
    platform.AddOnC(4, "first.exe");
    platform.AddOnC(8, "refused.exe").openError = kAccessDenied;
    platform.AddOnC(12, "kernel.exe").noImage = true;
    platform.Add(16, "\\Device\\Mup\\server\\net.exe");
    platform.Add(20, "\\Device\\HarddiskVolume7\\noletter.exe");
    platform.AddOnC(24, "last.exe");
    ProcessEngine engine(EngineRolesFrom(platform));

    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "quick");
        ASSERT_EQ(engine.TakeSnapshot(full), 2);
        EXPECT_EQ(engine.table().count, 2);
        EXPECT_EQ(engine.table()[0].processId, 4u);
        EXPECT_EQ(engine.table()[0].name, "first.exe");
        EXPECT_EQ(engine.table()[1].processId, 24u);
        EXPECT_EQ(engine.table()[1].name, "last.exe");
    }
}

TEST(TakeSnapshot, FullSnapshotLeavesOutAProcessWhoseAttributesFail) {
    using Fail = bool FakeProcess::*;
    for (Fail fail : {&FakeProcess::failHandleCount, &FakeProcess::failMemory, &FakeProcess::failOwner,
                      &FakeProcess::failTimes}) {
        FakePlatform platform;
        platform.AddOnC(4, "good.exe");
        platform.AddOnC(8, "bad.exe").*fail = true;
        ProcessEngine engine(EngineRolesFrom(platform));
        EXPECT_EQ(engine.TakeSnapshot(false), 2) << "a quick snapshot reads none of these";
        EXPECT_EQ(engine.TakeSnapshot(true), 1);
        EXPECT_EQ(engine.table()[0].processId, 4u);
    }
}

TEST(TakeSnapshot, Wow64FailureCountsAsNotWow64) {
    FakePlatform platform;
    FakeProcess& p = platform.AddOnC(4, "a.exe");
    p.isWow64 = true;
    p.failWow64 = true;
    ProcessEngine engine(EngineRolesFrom(platform));
    ASSERT_EQ(engine.TakeSnapshot(true), 1);
    EXPECT_FALSE(engine.table()[0].isWow64);
}

TEST(TakeSnapshot, QuickFillsIdentityOnlyAndFullFillsEveryAttribute) {
    FakePlatform platform;
    FakeProcess& p = platform.AddOnC(7, "svc.exe");
    p.startTime = 777;
    p.isWow64 = true;
    p.owner = "\\\\NT AUTHORITY\\SYSTEM";
    ProcessEngine engine(EngineRolesFrom(platform));

    ASSERT_EQ(engine.TakeSnapshot(false), 1);
    const ProcessEntry& quick = engine.table()[0];
    EXPECT_EQ(quick.devicePath, "\\Device\\HarddiskVolume1\\Programs\\svc.exe");
    EXPECT_EQ(quick.path, "C:\\Programs\\svc.exe");
    EXPECT_EQ(quick.startTime, 777u);
    EXPECT_EQ(quick.owner, "");
    EXPECT_EQ(quick.handleCount, 0u);
    EXPECT_FALSE(quick.isWow64);
    EXPECT_EQ(platform.lastAccess, Access::Read);

    ASSERT_EQ(engine.TakeSnapshot(true), 1);
    const ProcessEntry& full = engine.table()[0];
    EXPECT_EQ(full.owner, "\\\\NT AUTHORITY\\SYSTEM");
    EXPECT_TRUE(full.isWow64);
    EXPECT_EQ(full.handleCount, 42u);
    EXPECT_EQ(full.memory.recordSize, 80u);
    EXPECT_EQ(full.memory.workingSetSize, 7u * 4096u);
    EXPECT_EQ(full.creationTime, p.times.creation);
    EXPECT_FALSE(full.exitTime.has_value());
    EXPECT_EQ(full.kernelTime.count(), 1000);
    EXPECT_EQ(full.userTime.count(), 2000);
    EXPECT_EQ(full.startTime, 777u);
    EXPECT_EQ(full.commandLine, "");
}

TEST(TakeSnapshot, ListsEveryProcessHoweverManyTheSystemRuns) {
    FakePlatform platform;
    int readable = 0;
    for (std::uint32_t id = 1; id <= 3000; ++id) {
        FakeProcess& p = platform.AddOnC(id * 4, "p" + std::to_string(id) + ".exe");
        // Kernel threads and refused processes are left out and take no slot.
        if (id % 7 == 0) p.noImage = true;
        else if (id % 11 == 0) p.openError = kAccessDenied;
        else ++readable;
    }
    ProcessEngine engine(EngineRolesFrom(platform));
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "quick");
        ASSERT_EQ(engine.TakeSnapshot(full), readable);
        EXPECT_EQ(engine.table()[0].processId, 4u);
        EXPECT_EQ(engine.table()[readable - 1].processId, 3000u * 4u);
        EXPECT_EQ(engine.table()[readable - 1].name, "p3000.exe");
        EXPECT_EQ(engine.FindEntry(7 * 4), -1);
        EXPECT_EQ(engine.FindEntry(11 * 4), -1);
    }
}

TEST(TakeSnapshot, TheTableKeepsItsSlotsAndTheirStorageBetweenSnapshots) {
    FakePlatform platform;
    for (std::uint32_t id = 1; id <= 1500; ++id) platform.AddOnC(id, "a-long-program-name-" + std::to_string(id) + ".exe");
    ProcessEngine engine(EngineRolesFrom(platform));
    ASSERT_EQ(engine.TakeSnapshot(true), 1500);
    const ProcessEntry* slots = &engine.table()[0];
    const char* path = engine.table()[1].path.data();

    // Fewer processes, then as many again: the same slots and the same text
    // storage serve every snapshot.
    for (std::uint32_t id = 11; id <= 1500; ++id) platform.Exit(id);
    ASSERT_EQ(engine.TakeSnapshot(true), 10);
    for (std::uint32_t id = 11; id <= 1500; ++id) platform.Process(id).alive = true;
    ASSERT_EQ(engine.TakeSnapshot(true), 1500);
    EXPECT_EQ(&engine.table()[0], slots);
    EXPECT_EQ(engine.table()[1].path.data(), path);
    EXPECT_EQ(engine.table()[1499].path, "C:\\Programs\\a-long-program-name-1500.exe");
}

TEST(TakeSnapshot, EnumerationFailureShowsTheSystemTextAndKeepsTheTable) {
    FakePlatform platform;
    platform.AddOnC(4, "a.exe");
    platform.AddOnC(8, "b.exe");
    std::vector<std::string> shown;
    ProcessEngine engine(EngineRolesFrom(platform), [&](const std::string& text) { shown.push_back(text); });
    ASSERT_EQ(engine.TakeSnapshot(true), 2);

    platform.enumerateError = kAccessDenied;
    EXPECT_EQ(engine.TakeSnapshot(true), 0);
    EXPECT_EQ(engine.table().count, 2);
    EXPECT_EQ(shown, std::vector<std::string>{"system text 5\r\n"});
}

TEST(TakeSnapshot, MarksEveryEntrysFileAttributesNotFetched) {
    FakePlatform platform;
    platform.AddOnC(4, "a.exe");
    platform.AddOnC(8, "b.exe");
    ProcessEngine engine(EngineRolesFrom(platform));
    engine.TakeSnapshot(true);
    engine.table()[0].fileAttributeCache = {true, {platform::FileAttribute::Archive}, Instant(Ticks(1)),
                                            Instant(Ticks(2)), Instant(Ticks(3)), 4, 5};
    engine.table()[1].fileAttributeCache.fetched = true;

    engine.TakeSnapshot(false);
    for (int i = 0; i < 2; ++i) {
        const FileAttributeCache& cache = engine.table()[i].fileAttributeCache;
        EXPECT_FALSE(cache.fetched);
        EXPECT_TRUE(cache.attributes.empty());
        EXPECT_EQ(cache.creationTime, Instant{});
        EXPECT_EQ(cache.fileSizeLow, 0u);
    }
}

TEST(TakeSnapshot, ARejectedSlotIsReusedByTheNextProcess) {
    FakePlatform platform;
    platform.Add(4, "\\Device\\Mup\\x\\net.exe");
    platform.AddOnC(8, "kept.exe");
    ProcessEngine engine(EngineRolesFrom(platform));
    ASSERT_EQ(engine.TakeSnapshot(true), 1);
    EXPECT_EQ(engine.table()[0].processId, 8u);
    EXPECT_EQ(engine.FindEntry(8), 0);
    EXPECT_EQ(engine.FindEntry(4), -1);
}

}  // namespace
}  // namespace qr::test
