// The engine's snapshot over the Windows platform: the drive map from the
// system's DOS devices, device paths turned into drive-letter paths, and a
// helper of our own listed with its attributes.
#include "windows_test_support.h"

#include <psapi.h>

#include "engine/process_engine.h"

namespace qr::test {
namespace {

class WindowsSnapshot : public ::testing::Test {
protected:
    std::unique_ptr<platform::SystemPlatform> owned = platform::CreateSystemPlatform();
    ProcessEngine engine{EngineRolesOf(owned->roles())};

    // The device C: stands for ("\Device\HarddiskVolume1").
    std::string TargetOfC() {
        for (const auto& mapping : engine.files().queryDriveMappings())
            if (mapping.drive == "C:") return mapping.target;
        return {};
    }
};

TEST_F(WindowsSnapshot, TheDriveMapHoldsCOnItsDevice) {
    const std::string target = TargetOfC();
    EXPECT_EQ(target.rfind("\\Device\\", 0), 0u) << "C: maps " << target;
    char expected[MAX_PATH] = {};
    ASSERT_GT(QueryDosDeviceA("C:", expected, MAX_PATH), 0u);
    EXPECT_EQ(target, expected);
    for (const auto& mapping : engine.files().queryDriveMappings()) {
        EXPECT_EQ(mapping.drive.size(), 2u) << mapping.drive;
        EXPECT_EQ(mapping.drive[1], ':') << mapping.drive;
    }
}

TEST_F(WindowsSnapshot, DevicePathsOnCBecomeDriveLetterPaths) {
    const std::string c = TargetOfC();
    ASSERT_FALSE(c.empty());
    struct Case {
        std::string device, path, name, baseName, extension;
    };
    const Case cases[] = {
        {c + "\\windows\\system32\\services.exe", "C:\\windows\\system32\\services.exe", "services.exe", "services",
         "exe"},
        {c + "\\Program Files\\My Tool\\tool.v2.EXE", "C:\\Program Files\\My Tool\\tool.v2.EXE", "tool.v2.EXE",
         "tool.v2", "EXE"},
        // No extension: the name keeps the dot the engine has always composed.
        {c + "\\tools\\plain", "C:\\tools\\plain", "plain.", "plain", ""},
    };
    for (const Case& test : cases) {
        ProcessEntry slot;
        slot.name = kUnknownProcessName;
        slot.devicePath = test.device;
        engine.ConvertDevicePath(slot);
        EXPECT_EQ(slot.path, test.path) << test.device;
        EXPECT_EQ(slot.name, test.name) << test.device;
        EXPECT_EQ(slot.baseName, test.baseName) << test.device;
        EXPECT_EQ(slot.extension, test.extension) << test.device;
    }
}

TEST_F(WindowsSnapshot, APathOnNoMappedDriveKeepsTheUnknownName) {
    ProcessEntry slot;
    slot.name = kUnknownProcessName;
    slot.devicePath = "\\Device\\NoSuchVolume7\\x.exe";
    engine.ConvertDevicePath(slot);
    EXPECT_EQ(slot.name, kUnknownProcessName);
    EXPECT_EQ(slot.path, "");
}

TEST_F(WindowsSnapshot, AHelperIsListedWithItsDriveLetterPathAndAttributes) {
    ScratchFolder folder;  // in the user's temporary folder, on C: under wine
    const std::string copy = FullPath(folder.file("qr listed helper.exe"));
    fs::copy_file(HelperPath("qr_helper_stubborn"), copy);
    ChildProcess child(copy, {});
    ASSERT_TRUE(child.WaitForLine("ready")) << child.err;
    engine.TakeSnapshot(true);
    const int at = engine.FindEntry(child.pid());
    ASSERT_GE(at, 0) << "the helper is not listed";
    const ProcessEntry& entry = engine.table()[at];
    EXPECT_TRUE(SamePath(entry.path, copy)) << entry.path << " is not " << copy;
    EXPECT_EQ(entry.devicePath.rfind("\\Device\\", 0), 0u) << entry.devicePath;
    EXPECT_EQ(entry.name, "qr listed helper.exe");
    EXPECT_EQ(entry.baseName, "qr listed helper");
    EXPECT_EQ(entry.extension, "exe");
    EXPECT_EQ(entry.owner.rfind("\\\\", 0), 0u) << "\\\\DOMAIN\\account: " << entry.owner;
    EXPECT_NE(entry.owner.find('\\', 2), std::string::npos) << entry.owner;
    EXPECT_GT(entry.memory.workingSetSize, 0u);
    EXPECT_EQ(entry.memory.recordSize, sizeof(PROCESS_MEMORY_COUNTERS));
    ASSERT_TRUE(entry.creationTime.has_value());
    EXPECT_FALSE(entry.exitTime.has_value());
    // The instance is told by its creation time, as the system counts it (from 1601).
    EXPECT_EQ(static_cast<std::int64_t>(entry.startTime) - 116444736000000000LL,
              entry.creationTime->time_since_epoch().count());
    EXPECT_FALSE(entry.isWow64) << "a 64-bit helper";
}

TEST_F(WindowsSnapshot, ThisProgramIsListedAtItsOwnPath) {
    engine.TakeSnapshot(false);
    const int at = engine.FindEntry(GetCurrentProcessId());
    ASSERT_GE(at, 0);
    EXPECT_TRUE(SamePath(engine.table()[at].path, engine.files().ownExecutablePath()))
        << engine.table()[at].path << " / " << engine.files().ownExecutablePath();
    EXPECT_EQ(engine.FindEntry(0), -1) << "the idle process is left out";
}

}  // namespace
}  // namespace qr::test
