// The settings store over this system's own key file, in a private
// configuration folder: the limits the in-memory key shows, on disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "settings/settings_store.h"
#include "engine_child_process.h"
#include "fake_platform.h"

namespace qr::test {
namespace {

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
    std::unique_ptr<platform::SystemPlatform> owned = platform::CreateSystemPlatform();
    const platform::PlatformRoles system = owned->roles();
    SettingsStore store{system.settingsKey};
};

TEST_F(SystemSettingsStore, WithoutTheKeyEveryCallFailsAndNothingIsCreated) {
    std::string text = "Undefined";
    std::uint32_t number = 1;
    EXPECT_NE(store.WriteString("ScanKillAutoStartName", "set", platform::ValueKind::ExpandableText).error, 0);
    EXPECT_NE(store.WriteDword("MinimizeToTray", 0, platform::ValueKind::Number).error, 0);
    EXPECT_NE(store.ReadString("ScanKillAutoStartName", text).error, 0);
    EXPECT_NE(store.ReadDword("MinimizeToTray", number).error, 0);
    EXPECT_EQ(text, "Undefined");
    EXPECT_EQ(number, 1u);
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(SystemSettingsStore, KeepsTypedValuesWithinTheBufferLimit) {
    ASSERT_TRUE(system.settingsKey.createSettingsKey(kSettingsKey));
    const std::string longest(499, 'w');
    ASSERT_EQ(store.WriteString("WindowPlacement", longest, platform::ValueKind::ExpandableText).error, 0);
    EXPECT_EQ(store.WriteString("WindowPlacement", longest + "w", platform::ValueKind::ExpandableText).error,
              EMSGSIZE) << "the system's \"more data\" code";
    ASSERT_EQ(store.WriteDword("LastCheckTime", 1766540000u, platform::ValueKind::Number).error, 0);

    std::string text;
    std::uint32_t number = 0;
    ASSERT_EQ(store.ReadString("WindowPlacement", text).error, 0);
    EXPECT_EQ(text, longest);
    ASSERT_EQ(store.ReadDword("LastCheckTime", number).error, 0);
    EXPECT_EQ(number, 1766540000u);
    auto stored = system.settingsKey.readSetting(kSettingsKey, "WindowPlacement", kSettingBufferBytes);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->kind, platform::ValueKind::ExpandableText);
}

// Values written into the key file by hand, with and without the string's
// terminating zero: the text reads whole either way.
TEST_F(SystemSettingsStore, HandWrittenTextValuesReadWhole) {
    ASSERT_TRUE(system.settingsKey.createSettingsKey(kSettingsKey));
    const fs::path keyFile = folder.path() / "Velmor" / "Velmor Quietreaper" / "Parameters";
    ASSERT_TRUE(fs::is_regular_file(keyFile));
    const struct {
        const char* line;
        std::string text;
    } cases[] = {
        {"1 WebHost=127.0.0.1:18473", "127.0.0.1:18473"},
        {"2 WebHost=127.0.0.1:18473\\0", "127.0.0.1:18473"},
        {"1 WebHost=x", "x"},
        {"1 WebHost=", ""},
        {"1 WebHost=\\0", ""},
        {"2 WebHost=ends in a tab\\t", "ends in a tab\t"},
    };
    for (const auto& c : cases) {
        {
            std::ofstream file(keyFile, std::ios::binary | std::ios::trunc);
            file << c.line << '\n';
        }
        std::string text = "Undefined";
        ASSERT_EQ(store.ReadString("WebHost", text).error, 0) << c.line;
        EXPECT_EQ(text, c.text) << c.line;
    }
}

}  // namespace
}  // namespace qr::test
