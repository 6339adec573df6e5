// The settings store over the registry: each value type written and read
// back, what the registry itself then holds, the 499/500-character limit,
// and a key that is missing.
#include "settings/settings_store.h"
#include "windows_test_support.h"

namespace qr::test {
namespace {

class WindowsSettingsKey : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(system->roles().settingsKey.createSettingsKey(key.path())); }

    // The value as the registry holds it, read without the platform layer.
    std::optional<std::pair<DWORD, std::string>> Stored(const std::string& name) {
        DWORD type = 0, size = 0;
        if (RegGetValueA(HKEY_CURRENT_USER, key.path().c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type,
                         nullptr, &size) != ERROR_SUCCESS)
            return std::nullopt;
        std::string bytes(size, '\0');
        if (RegGetValueA(HKEY_CURRENT_USER, key.path().c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type,
                         bytes.data(), &size) != ERROR_SUCCESS)
            return std::nullopt;
        bytes.resize(size);
        return std::make_pair(type, bytes);
    }

    ScopedRegistryKey key;
    std::unique_ptr<platform::SystemPlatform> system = platform::CreateSystemPlatform();
    SettingsStore store{system->roles().settingsKey, key.path()};
};

TEST_F(WindowsSettingsKey, StringsOfBothTypesRoundTripWithTheirTypeAndZero) {
    // The registry's own types, as the values stored so far have them.
    struct Case {
        platform::ValueKind kind;
        DWORD type;
        std::string text;
    };
    const Case cases[] = {{platform::ValueKind::Text, REG_SZ, "Night shift"},
                          {platform::ValueKind::ExpandableText, REG_EXPAND_SZ, "%PROGRAMDATA%\\Velmor Quietreaper"},
                          {platform::ValueKind::Text, REG_SZ, ""},
                          {platform::ValueKind::ExpandableText, REG_EXPAND_SZ, std::string(499, 'x')}};
    for (const Case& test : cases) {
        ASSERT_TRUE(store.WriteString("Value", test.text, test.kind)) << test.text.size();
        std::string read = "default";
        ASSERT_TRUE(store.ReadString("Value", read));
        EXPECT_EQ(read, test.text) << "read back unexpanded";
        const auto stored = Stored("Value");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->first, test.type);
        EXPECT_EQ(stored->second, test.text + '\0') << "stored with its terminating zero";
    }
}

TEST_F(WindowsSettingsKey, DwordsRoundTripAsFourLittleEndianBytes) {
    for (std::uint32_t value : {0u, 1u, 604800u, 0xDEADBEEFu}) {
        ASSERT_TRUE(store.WriteDword("LastCheckTime", value, platform::ValueKind::Number));
        std::uint32_t read = 7;
        ASSERT_TRUE(store.ReadDword("LastCheckTime", read));
        EXPECT_EQ(read, value);
        const auto stored = Stored("LastCheckTime");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->first, static_cast<DWORD>(REG_DWORD));
        EXPECT_EQ(stored->second, std::string(reinterpret_cast<const char*>(&value), 4));
    }
}

TEST_F(WindowsSettingsKey, FiveHundredCharactersAreRefusedEitherWay) {
    ASSERT_TRUE(store.WriteString("DataPath", "kept", platform::ValueKind::ExpandableText));
    EXPECT_EQ(store.WriteString("DataPath", std::string(500, 'y'), platform::ValueKind::ExpandableText).error,
              static_cast<platform::ErrorCode>(ERROR_MORE_DATA));
    std::string read;
    ASSERT_TRUE(store.ReadString("DataPath", read));
    EXPECT_EQ(read, "kept") << "the refused write changed nothing";

    // A value of 500 characters put there by another program does not fit
    // the 500-byte buffer with its zero.
    const std::string longer(500, 'z');
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, key.path().c_str(), "Long", REG_SZ, longer.c_str(), 501),
              ERROR_SUCCESS);
    read = "default";
    EXPECT_EQ(store.ReadString("Long", read).error, static_cast<platform::ErrorCode>(ERROR_MORE_DATA));
    EXPECT_EQ(read, "default");
}

TEST_F(WindowsSettingsKey, WithoutTheKeyEveryReadAndWriteFailsAndNothingIsCreated) {
    const std::string missing = key.path() + "\\Missing";
    SettingsStore elsewhere{system->roles().settingsKey, missing};
    EXPECT_EQ(elsewhere.WriteString("DataPath", "x", platform::ValueKind::Text).error,
              static_cast<platform::ErrorCode>(ERROR_FILE_NOT_FOUND));
    std::uint32_t value = 5;
    EXPECT_EQ(elsewhere.ReadDword("NoUpdateCheck", value).error,
              static_cast<platform::ErrorCode>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(value, 5u);
    HKEY handle = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, missing.c_str(), 0, KEY_READ, &handle), ERROR_FILE_NOT_FOUND)
        << "only the installation makes the key";
}

TEST(WindowsSettingsRoot, QrSettingsRootStandsInForTheUsersRoot) {
    ScopedRegistryKey root;
    ScopedEnvironment moved({{"QR_SETTINGS_ROOT", root.path()}});
    auto system = platform::CreateSystemPlatform();
    ASSERT_TRUE(system->roles().settingsKey.createSettingsKey(kSettingsKey));
    SettingsStore store{system->roles().settingsKey};
    ASSERT_TRUE(store.WriteString("DataPath", "kept apart", platform::ValueKind::ExpandableText));

    char text[64] = {};
    DWORD size = sizeof text;
    const std::string below = root.path() + "\\" + kSettingsKey;
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, below.c_str(), "DataPath", RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
                           text, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(text, "kept apart");
    std::string read;
    ASSERT_TRUE(store.ReadString("DataPath", read));
    EXPECT_EQ(read, "kept apart");

    SetEnvironmentVariableA("QR_SETTINGS_ROOT", nullptr);
    std::string user = "none";
    const bool inUsersKey = store.ReadString("DataPath", user).ok() && user == "kept apart";
    EXPECT_FALSE(inUsersKey) << "the value went to the user's own key";
}

}  // namespace
}  // namespace qr::test
