// The settings key file: its text form, where it lives, and reads and
// writes through the platform, including two writers at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/linux/key_file_format.h"
#include "test_system.h"
#include "platform/linux/key_file_format.h"
#include "platform/linux/settings_key.h"
#include "test_support.h"

namespace qr::platform::linux_impl {
namespace {

const std::string kKey = "Software\\Velmor\\Velmor Quietreaper\\Parameters";

SettingValue stringValue(const std::string& text, ValueKind kind = ValueKind::ExpandableText) {
    return {kind, text + std::string(1, '\0')};
}

SettingValue dwordValue(std::uint32_t number) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((number >> (8 * i)) & 0xff);
    return {ValueKind::Number, bytes};
}

// A value as the key file holds it.
StoredValue stored(const SettingValue& value) { return {typeNumber(value.kind), value.bytes}; }

// Room for any value of these tests.
constexpr std::size_t kAnySize = 1 << 20;

TEST(KeyFileFormat, EveryByteSurvivesInNamesAndValues) {
    std::string allBytes;
    for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
    std::vector<NamedSetting> values = {
        {"DataPath", stored(stringValue("/var/lib/velmor/Quietreaper.sq3"))},
        {"name=with=equals", stored(stringValue("value=with=equals\\n not a newline"))},
        {"line\nbreak", {kTextType, "first\nsecond\r\nthird\n"}},
        {"MinimizeToTray", stored(dwordValue(1))},
        {"all bytes " + allBytes, {7, allBytes}},
        {"#not a comment", stored(stringValue(""))},
        {"empty", {kTextType, ""}},
    };
    std::string text = encodeKeyFile(values);
    auto decoded = decodeKeyFile(text);
    ASSERT_EQ(decoded.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(decoded[i].name, values[i].name) << i;
        EXPECT_EQ(decoded[i].value.type, values[i].value.type) << i;
        EXPECT_EQ(decoded[i].value.bytes, values[i].value.bytes) << i;
    }
}

TEST(KeyFileFormat, BrokenLinesAreSkippedAndTheRestIsKept) {
    std::string text =
        "# comment\n"
        "2 Good=kept\\0\n"
        "garbage line\n"
        "x Bad=type is not a number\n"
        "2 NoEquals\n"
        "2 =empty name\n"
        "2 BadEscape=\\q\n"
        "2 ShortHex=\\x4\n"
        "4 Dword=\\x05\\0\\0\\0\n"
        "2 Good=second value wins\\0\n"
        "2 Cut=this line lost its newline";
    auto decoded = decodeKeyFile(text);
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0].name, "Good");
    EXPECT_EQ(decoded[0].value.bytes, std::string("second value wins") + '\0');
    EXPECT_EQ(decoded[1].name, "Dword");
    EXPECT_EQ(decoded[1].value.bytes, dwordValue(5).bytes);
}

TEST(KeyFilePath, FollowsTheConfigurationFolder) {
    test::ScopedEnv home("HOME", "/home/someone");
    {
        test::ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(*keyFilePath(kKey), "/cfg/Velmor/Velmor Quietreaper/Parameters");
        EXPECT_EQ(*keyFilePath("Velmor\\Other"), "/cfg/Velmor/Other");
    }
    for (std::optional<std::string> ignored : {std::optional<std::string>(), std::optional<std::string>("relative/cfg"),
                                               std::optional<std::string>("")}) {
        test::ScopedEnv config("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(*keyFilePath(kKey), "/home/someone/.config/Velmor/Velmor Quietreaper/Parameters");
    }
}

TEST(KeyFilePath, RefusesKeysThatWouldLeaveTheFolder) {
    test::ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    for (const std::string& key : std::vector<std::string>{"Software\\..\\..\\etc", "Software\\a/b", "Software\\", "Software\\Velmor\\\\x",
                            "Software\\.", std::string("Software\\a\0b", 12)}) {
        auto path = keyFilePath(key);
        EXPECT_FALSE(path.ok()) << key;
        EXPECT_EQ(path.error(), EINVAL) << key;
    }
}

class SettingsKey : public ::testing::Test {
protected:
    SettingsKey() : config_("XDG_CONFIG_HOME", dir.path()) {}
    std::string keyFile() const { return dir.path() + "/Velmor/Velmor Quietreaper/Parameters"; }
    void createKey() { ASSERT_TRUE(platform.settingsKey.createSettingsKey(kKey).ok()); }
    Result<SettingValue> read(const std::string& name, std::size_t maxBytes = 500) {
        return platform.settingsKey.readSetting(kKey, name, maxBytes);
    }

    test::TempDir dir;
    test::ScopedEnv config_;
    TestSystem platform;
};

TEST_F(SettingsKey, MissingKeyFailsEveryReadAndWriteAndIsNeverCreated) {
    EXPECT_EQ(read("DataPath").error(), ENOENT);
    EXPECT_EQ(platform.settingsKey.writeSetting(kKey, "DataPath", stringValue("/x"), kAnySize).error, ENOENT);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/Velmor"));

    // The folder alone is no key either.
    std::filesystem::create_directories(dir.path() + "/Velmor/Velmor Quietreaper");
    EXPECT_EQ(platform.settingsKey.writeSetting(kKey, "DataPath", stringValue("/x"), kAnySize).error, ENOENT);
    EXPECT_FALSE(std::filesystem::exists(keyFile()));
}

TEST_F(SettingsKey, CreatedKeyStartsEmptyAndCreatingAgainKeepsValues) {
    createKey();
    EXPECT_TRUE(std::filesystem::is_regular_file(keyFile()));
    EXPECT_EQ(read("DataPath").error(), ENOENT);
    ASSERT_TRUE(platform.settingsKey.writeSetting(kKey, "DataPath", stringValue("/data"), kAnySize).ok());
    createKey();
    EXPECT_EQ(read("DataPath")->bytes, stringValue("/data").bytes);
}

TEST_F(SettingsKey, ValuesKeepTheirTypeAndBytes) {
    createKey();
    struct Case {
        std::string name;
        SettingValue value;
    } cases[] = {
        {"DataDir", stringValue("/srv/data dir", ValueKind::Text)},
        {"WindowPlacement", stringValue("44,0,1,-1,-1,-1,-1,10,10,800,600")},
        {"MinimizeToTray", dwordValue(0)},
        {"LastCheckTime", dwordValue(0xFEDCBA98u)},
        {"Odd\nName=", {ValueKind::Text, std::string("a\0b\nc=d\\", 8)}},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(platform.settingsKey.writeSetting(kKey, c.name, c.value, kAnySize).ok()) << c.name;
    for (const Case& c : cases) {
        auto value = read(c.name);
        ASSERT_TRUE(value.ok()) << c.name;
        EXPECT_EQ(value->kind, c.value.kind) << c.name;
        EXPECT_EQ(value->bytes, c.value.bytes) << c.name;
    }
    // The file numbers the kinds as the files written so far do: 1 text,
    // 2 expandable text, 4 number.
    const std::string file = test::readFile(keyFile());
    for (const char* line : {"\n1 DataDir=/srv/data dir\\0\n", "\n2 WindowPlacement=44,0,1,-1,-1,-1,-1,10,10,800,600\\0\n",
                             "\n4 MinimizeToTray=\\0\\0\\0\\0\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line << " in " << file;
    // Writing again replaces value and type.
    ASSERT_TRUE(platform.settingsKey.writeSetting(kKey, "MinimizeToTray", stringValue("1", ValueKind::Text), kAnySize).ok());
    EXPECT_EQ(read("MinimizeToTray")->kind, ValueKind::Text);
    EXPECT_EQ(read("DataDir")->bytes, cases[0].value.bytes);
}

TEST_F(SettingsKey, ValueLongerThanTheBufferFailsWithMoreData) {
    createKey();
    ASSERT_TRUE(platform.settingsKey.writeSetting(kKey, "Fits", stringValue(std::string(499, 'x')), 500).ok());
    // Refused at the write as at the read, and then written with more room.
    EXPECT_EQ(platform.settingsKey.writeSetting(kKey, "TooLong", stringValue(std::string(500, 'x')), 500).error,
              EMSGSIZE);
    EXPECT_EQ(read("TooLong").error(), ENOENT) << "the refused write stored nothing";
    ASSERT_TRUE(platform.settingsKey.writeSetting(kKey, "TooLong", stringValue(std::string(500, 'x')), 501).ok());
    auto fits = read("Fits", 500);
    ASSERT_TRUE(fits.ok());
    EXPECT_EQ(fits->bytes.size(), 500u);
    auto tooLong = read("TooLong", 500);
    ASSERT_FALSE(tooLong.ok());
    EXPECT_EQ(tooLong.error(), EMSGSIZE);
    EXPECT_EQ(read("Absent").error(), ENOENT);
}

TEST_F(SettingsKey, DamagedFileReadsWhatItCanAndTheNextWriteKeepsIt) {
    createKey();
    ASSERT_TRUE(platform.settingsKey.writeSetting(kKey, "Before", stringValue("kept"), kAnySize).ok());
    {
        std::string damaged = test::readFile(keyFile());
        damaged += "\x01\x02 binary junk \xff\n";
        damaged += "4 Number=\\x07\\0\\0\\0\n";
        damaged += "2 Truncated=the file was cut in the mid";
        std::FILE* out = std::fopen(keyFile().c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(damaged.data(), 1, damaged.size(), out);
        std::fclose(out);
    }
    EXPECT_EQ(read("Before")->bytes, stringValue("kept").bytes);
    EXPECT_EQ(read("Number")->bytes, dwordValue(7).bytes);
    EXPECT_EQ(read("Truncated").error(), ENOENT);

    ASSERT_TRUE(platform.settingsKey.writeSetting(kKey, "After", dwordValue(9), kAnySize).ok());
    EXPECT_EQ(read("Before")->bytes, stringValue("kept").bytes);
    EXPECT_EQ(read("Number")->bytes, dwordValue(7).bytes);
    EXPECT_EQ(read("After")->bytes, dwordValue(9).bytes);
    // The rewritten file holds exactly the readable values.
    EXPECT_EQ(decodeKeyFile(test::readFile(keyFile())).size(), 3u);
    EXPECT_EQ(test::readFile(keyFile()).find("junk"), std::string::npos);
}

TEST_F(SettingsKey, GarbageFileReadsAsMissingValues) {
    createKey();
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) & 0xff);
    std::FILE* out = std::fopen(keyFile().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(garbage.data(), 1, garbage.size(), out);
    std::fclose(out);
    EXPECT_FALSE(read("DataPath").ok());
    EXPECT_TRUE(platform.settingsKey.writeSetting(kKey, "DataPath", stringValue("/x"), kAnySize).ok());
    EXPECT_EQ(read("DataPath")->bytes, stringValue("/x").bytes);
}

TEST_F(SettingsKey, TwoWritersAtOnceKeepEveryValue) {
    createKey();
    constexpr int kValuesEach = 40;
    auto writer = [&](char tag) {
        pid_t pid = fork();
        if (pid != 0) return pid;
        alarm(60);
        TestSystem own;
        int failures = 0;
        for (int i = 0; i < kValuesEach; ++i) {
            std::string mine = std::string(1, tag) + std::to_string(i);
            failures += !own.settingsKey.writeSetting(kKey, mine, stringValue(mine), kAnySize).ok();
            failures += !own.settingsKey.writeSetting(kKey, "Shared", stringValue(mine), kAnySize).ok();
        }
        _exit(failures == 0 ? 0 : 1);
    };
    pid_t first = writer('A');
    pid_t second = writer('B');
    for (pid_t pid : {first, second}) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (char tag : {'A', 'B'}) {
        for (int i = 0; i < kValuesEach; ++i) {
            std::string mine = std::string(1, tag) + std::to_string(i);
            auto value = read(mine);
            ASSERT_TRUE(value.ok()) << mine;
            EXPECT_EQ(value->bytes, stringValue(mine).bytes);
        }
    }
    auto shared = read("Shared");
    ASSERT_TRUE(shared.ok());
    std::string last = std::to_string(kValuesEach - 1);
    EXPECT_TRUE(shared->bytes == stringValue("A" + last).bytes || shared->bytes == stringValue("B" + last).bytes);
    // Nothing but the key file is left in its folder.
    std::size_t files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(dir.path() + "/Velmor/Velmor Quietreaper"))
        ++files;
    EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace qr::platform::linux_impl
