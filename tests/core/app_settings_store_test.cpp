// The settings store over the in-memory key: the 500-byte buffer, a missing
// key, the value types.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "settings/settings_store.h"
#include "engine_child_process.h"
#include "fake_platform.h"

namespace qr::test {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(platform.createSettingsKey(kSettingsKey).ok()); }
    FakePlatform platform;
    SettingsStore store{platform};
};

TEST_F(SettingsStoreTest, StringsUpTo499CharactersRoundTripWhole) {
    for (std::size_t length : {0u, 1u, 260u, 499u}) {
        const std::string text(length, 'x');
        ASSERT_EQ(store.WriteString("DataPath", text, platform::ValueKind::ExpandableText).error, 0);
        std::string read = "default";
        ASSERT_EQ(store.ReadString("DataPath", read).error, 0);
        EXPECT_EQ(read, text);
        const auto& stored = platform.settings[kSettingsKey]["DataPath"];
        EXPECT_EQ(stored.kind, platform::ValueKind::ExpandableText);
        EXPECT_EQ(stored.bytes.size(), length + 1) << "stored with its terminating zero";
    }
}

TEST_F(SettingsStoreTest, ALongerStringIsRefusedAndTheStoredValueStays) {
    ASSERT_EQ(store.WriteString("DataPath", "kept", platform::ValueKind::ExpandableText).error, 0);
    EXPECT_EQ(store.WriteString("DataPath", std::string(500, 'y'), platform::ValueKind::ExpandableText).error,
              kMoreData);
    std::string read;
    ASSERT_EQ(store.ReadString("DataPath", read).error, 0);
    EXPECT_EQ(read, "kept");
}

TEST_F(SettingsStoreTest, AStoredValueTooLongForTheBufferFailsToReadAndLeavesTheOutput) {
    platform.settings[kSettingsKey]["Long"] = {platform::ValueKind::Text, std::string(500, 'z') + '\0'};
    std::string read = "default";
    EXPECT_EQ(store.ReadString("Long", read).error, kMoreData);
    EXPECT_EQ(read, "default");
}

TEST_F(SettingsStoreTest, APlainStringReadsLikeAnExpandableOne) {
    platform.settings[kSettingsKey]["ScanKillAutoStartName"] = {platform::ValueKind::Text, std::string("by hand\0", 8)};
    std::string read;
    ASSERT_EQ(store.ReadString("ScanKillAutoStartName", read).error, 0);
    EXPECT_EQ(read, "by hand");
}

TEST_F(SettingsStoreTest, DwordsRoundTripWithTheirType) {
    for (std::uint32_t value : {0u, 1u, 0xDEADBEEFu}) {
        ASSERT_EQ(store.WriteDword("LastCheckTime", value, platform::ValueKind::Number).error, 0);
        std::uint32_t read = 12345;
        ASSERT_EQ(store.ReadDword("LastCheckTime", read).error, 0);
        EXPECT_EQ(read, value);
    }
    EXPECT_EQ(platform.settings[kSettingsKey]["LastCheckTime"].kind, platform::ValueKind::Number);
}

TEST_F(SettingsStoreTest, MissingValuesAndAMissingKeyFailAndKeepTheDefaults) {
    std::string text = "Undefined";
    std::uint32_t number = 1;
    EXPECT_NE(store.ReadString("Absent", text).error, 0);
    EXPECT_NE(store.ReadDword("Absent", number).error, 0);
    EXPECT_EQ(text, "Undefined");
    EXPECT_EQ(number, 1u);

    platform.settings.clear();
    EXPECT_EQ(store.WriteString("DataPath", "x", platform::ValueKind::ExpandableText).error, kFileNotFound);
    EXPECT_EQ(store.WriteDword("MinimizeToTray", 0, platform::ValueKind::Number).error, kFileNotFound);
    EXPECT_EQ(store.ReadString("DataPath", text).error, kFileNotFound);
    EXPECT_EQ(store.ReadDword("MinimizeToTray", number).error, kFileNotFound);
    EXPECT_EQ(text, "Undefined");
    EXPECT_EQ(number, 1u);
    EXPECT_TRUE(platform.settings.empty()) << "a write never creates the key";
}

}  // namespace
}  // namespace qr::test
