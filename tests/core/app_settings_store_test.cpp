// The settings store over the in-memory key: the 500-byte buffer, a missing
// key, the value types.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "app/settings_store.h"
#include "engine_child_process.h"
#include "fake_platform.h"

namespace qr::test {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { platform.createSettingsKey(kSettingsKey); }
    FakePlatform platform;
};

TEST_F(SettingsStoreTest, StringsUpTo499CharactersRoundTripWhole) {
    for (std::size_t length : {0u, 1u, 260u, 499u}) {
        const std::string text(length, 'x');
        ASSERT_EQ(WriteString(platform, kSettingsKey, "DataPath", text, platform::kRegExpandSz), 0);
        std::string read = "default";
        ASSERT_EQ(ReadString(platform, kSettingsKey, "DataPath", read), 0);
        EXPECT_EQ(read, text);
        const auto& stored = platform.settings[kSettingsKey]["DataPath"];
        EXPECT_EQ(stored.type, platform::kRegExpandSz);
        EXPECT_EQ(stored.bytes.size(), length + 1) << "stored with its terminating zero";
    }
}

TEST_F(SettingsStoreTest, ALongerStringIsRefusedAndTheStoredValueStays) {
    ASSERT_EQ(WriteString(platform, kSettingsKey, "DataPath", "kept", platform::kRegExpandSz), 0);
    EXPECT_EQ(WriteString(platform, kSettingsKey, "DataPath", std::string(500, 'y'), platform::kRegExpandSz),
              kMoreData);
    std::string read;
    ASSERT_EQ(ReadString(platform, kSettingsKey, "DataPath", read), 0);
    EXPECT_EQ(read, "kept");
}

TEST_F(SettingsStoreTest, AStoredValueTooLongForTheBufferFailsToReadAndLeavesTheOutput) {
    platform.settings[kSettingsKey]["Long"] = {platform::kRegSz, std::string(500, 'z') + '\0'};
    std::string read = "default";
    EXPECT_EQ(ReadString(platform, kSettingsKey, "Long", read), kMoreData);
    EXPECT_EQ(read, "default");
}

TEST_F(SettingsStoreTest, APlainStringReadsLikeAnExpandableOne) {
    platform.settings[kSettingsKey]["ScanKillAutoStartName"] = {platform::kRegSz, std::string("by hand\0", 8)};
    std::string read;
    ASSERT_EQ(ReadString(platform, kSettingsKey, "ScanKillAutoStartName", read), 0);
    EXPECT_EQ(read, "by hand");
}

TEST_F(SettingsStoreTest, DwordsRoundTripWithTheirType) {
    for (std::uint32_t value : {0u, 1u, 0xDEADBEEFu}) {
        ASSERT_EQ(WriteDword(platform, kSettingsKey, "LastCheckTime", value, platform::kRegDword), 0);
        std::uint32_t read = 12345;
        ASSERT_EQ(ReadDword(platform, kSettingsKey, "LastCheckTime", read), 0);
        EXPECT_EQ(read, value);
    }
    EXPECT_EQ(platform.settings[kSettingsKey]["LastCheckTime"].type, platform::kRegDword);
}

TEST_F(SettingsStoreTest, MissingValuesAndAMissingKeyFailAndKeepTheDefaults) {
    std::string text = "Undefined";
    std::uint32_t number = 1;
    EXPECT_NE(ReadString(platform, kSettingsKey, "Absent", text), 0);
    EXPECT_NE(ReadDword(platform, kSettingsKey, "Absent", number), 0);
    EXPECT_EQ(text, "Undefined");
    EXPECT_EQ(number, 1u);

    platform.settings.clear();
    EXPECT_EQ(WriteString(platform, kSettingsKey, "DataPath", "x", platform::kRegExpandSz), kFileNotFound);
    EXPECT_EQ(WriteDword(platform, kSettingsKey, "MinimizeToTray", 0, platform::kRegDword), kFileNotFound);
    EXPECT_EQ(ReadString(platform, kSettingsKey, "DataPath", text), kFileNotFound);
    EXPECT_EQ(ReadDword(platform, kSettingsKey, "MinimizeToTray", number), kFileNotFound);
    EXPECT_EQ(text, "Undefined");
    EXPECT_EQ(number, 1u);
    EXPECT_TRUE(platform.settings.empty()) << "a write never creates the key";
}

// The same limits over this system's own key file, in a private
// configuration folder.
class SystemSettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfig = old;
        setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    }
    void TearDown() override {
        if (oldConfig)
            setenv("XDG_CONFIG_HOME", oldConfig->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    ScratchFolder folder;
    std::optional<std::string> oldConfig;
    platform::Platform& system = platform::SystemPlatform();
};

TEST_F(SystemSettingsStore, WithoutTheKeyEveryCallFailsAndNothingIsCreated) {
    std::string text = "Undefined";
    std::uint32_t number = 1;
    EXPECT_NE(WriteString(kSettingsKey, "ScanKillAutoStartName", "set", platform::kRegExpandSz), 0);
    EXPECT_NE(WriteDword(kSettingsKey, "MinimizeToTray", 0, platform::kRegDword), 0);
    EXPECT_NE(ReadString(kSettingsKey, "ScanKillAutoStartName", text), 0);
    EXPECT_NE(ReadDword(kSettingsKey, "MinimizeToTray", number), 0);
    EXPECT_EQ(text, "Undefined");
    EXPECT_EQ(number, 1u);
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(SystemSettingsStore, KeepsTypedValuesWithinTheBufferLimit) {
    ASSERT_TRUE(system.createSettingsKey(kSettingsKey));
    const std::string longest(499, 'w');
    ASSERT_EQ(WriteString(kSettingsKey, "WindowPlacement", longest, platform::kRegExpandSz), 0);
    EXPECT_EQ(WriteString(kSettingsKey, "WindowPlacement", longest + "w", platform::kRegExpandSz),
              system.moreDataError());
    ASSERT_EQ(WriteDword(kSettingsKey, "LastCheckTime", 1766540000u, platform::kRegDword), 0);

    std::string text;
    std::uint32_t number = 0;
    ASSERT_EQ(ReadString(kSettingsKey, "WindowPlacement", text), 0);
    EXPECT_EQ(text, longest);
    ASSERT_EQ(ReadDword(kSettingsKey, "LastCheckTime", number), 0);
    EXPECT_EQ(number, 1766540000u);
    auto stored = system.readSetting(kSettingsKey, "WindowPlacement", kSettingBufferBytes);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, platform::kRegExpandSz);
}

}  // namespace
}  // namespace qr::test
