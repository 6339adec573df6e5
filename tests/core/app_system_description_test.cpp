// The system description: the Windows version table as a pure function,
// the bitness parts and the line on a system known by name.
#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "app/app_state.h"
#include "app/system_description.h"
#include "fake_platform.h"

namespace qr::test {
namespace {

// A system of exactly this version: at least (a, b, c) compares the triple.
std::function<bool(int, int, int)> RunningVersion(int major, int minor, int sp) {
    return [=](int a, int b, int c) { return std::tie(major, minor, sp) >= std::tie(a, b, c); };
}

TEST(WindowsVersionName, NamesTheFirstRowTheSystemReaches) {
    struct Case {
        int major, minor, sp;
        const char* workstation;
        const char* server;
    };
    const Case cases[] = {
        {10, 0, 0, "Windows 10", "Windows 10"},  // Server 2016 and later too
        {10, 0, 22000, "Windows 10", "Windows 10"},
        {6, 3, 0, "Windows 8.1", "Windows Server 2012 sp1"},
        {6, 2, 0, "Windows 8", "Windows Server_2012"},
        {6, 1, 1, "Windows 7 sp1", "Windows Server 2008 R2 sp1"},
        {6, 1, 0, "Windows 7", "Windows Server 2008 R2"},
        {6, 0, 2, "Windows Vista sp2", "Windows Server 2008 sp2"},
        {6, 0, 1, "Windows Vista sp&", "Windows Server 2008 sp1"},
        {6, 0, 0, "Windows Vista", "Windows Server 2008"},
        {5, 2, 0, "Windows XP Pro 64bit", "Windows Server 2003"},
        {5, 2, 2, "Windows XP Pro 64bit", "Windows Server 2003"},
        {5, 1, 3, "Windows XP sp3", "Windows XP sp3"},
        {5, 1, 2, "Windows XP sp2", "Windows XP sp2"},
        {5, 1, 1, "Windows XP sp1", "Windows XP sp1"},
        {5, 1, 0, "Windows XP", "Windows XP"},
        {5, 0, 4, "Windows Server 2000", "Windows Server 2000"},
        {4, 0, 6, "Unknown OS !!!", "Unknown OS !!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + " sp" + std::to_string(c.sp));
        EXPECT_EQ(WindowsVersionName(RunningVersion(c.major, c.minor, c.sp), true), c.workstation);
        EXPECT_EQ(WindowsVersionName(RunningVersion(c.major, c.minor, c.sp), false), c.server);
    }
    EXPECT_EQ(WindowsVersionName({}, true), "Unknown OS !!!");
}

TEST(DescribeSystem, ComposesTheVersionAndBitnessParts) {
    struct Case {
        platform::OsVersion facts;
        platform::BitnessFacts bitness;
        const char* line;
        bool osIs64Bit;
    };
    platform::OsVersion win7sp1{"", RunningVersion(6, 1, 1), true};
    platform::OsVersion win10{"", RunningVersion(10, 0, 0), true};
    platform::OsVersion debian{"Debian GNU/Linux 12 (bookworm)", {}, true};
    const Case cases[] = {
        {win7sp1,
         {false, true, true, 0},
         "Windows 7 sp1 64Bit - Velmor Quietreaper is a 32bit Process running in WOW64",
         true},
        {win10, {true, false, true, 0}, "Windows 10 32Bit - Velmor Quietreaper is a 32bit Process", false},
        {debian,
         {false, false, false, 0},
         "Debian GNU/Linux 12 (bookworm) 64Bit - Velmor Quietreaper is a 64bit Process",
         true},
        {debian,
         {false, true, true, 0},
         "Debian GNU/Linux 12 (bookworm) 64Bit - Velmor Quietreaper is a 32bit Process running in WOW64",
         true},
        {platform::OsVersion{"", RunningVersion(4, 0, 0), true},
         {false, false, false, 0},
         "Unknown OS !!! 64Bit - Velmor Quietreaper is a 64bit Process",
         true},
    };
    for (const Case& c : cases) {
        FakePlatform platform;
        platform.facts = c.facts;
        platform.bitnessFacts = c.bitness;
        std::vector<std::string> shown;
        AppState state;
        EXPECT_EQ(DescribeSystem(platform, state, [&](const std::string& t) { shown.push_back(t); }), c.line);
        EXPECT_EQ(state.osDescription, c.line);
        EXPECT_EQ(state.osIs64Bit, c.osIs64Bit);
        EXPECT_TRUE(shown.empty());
    }
}

TEST(DescribeSystem, ABitnessFailureIsShownAndTheInitialFlagsApply) {
    FakePlatform platform;
    platform.facts = {"", RunningVersion(10, 0, 0), true};
    platform.bitnessFacts = {true, true, false, 1314};
    std::vector<std::string> shown;
    AppState state;
    EXPECT_EQ(DescribeSystem(platform, state, [&](const std::string& t) { shown.push_back(t); }),
              "Windows 10 64Bit - Velmor Quietreaper is a 32bit Process");
    EXPECT_EQ(shown, std::vector<std::string>{"Unable to Get Bitness Data !!! Reason: 1314 "});
    EXPECT_TRUE(state.osIs64Bit);
}

TEST(VersionAtLeast, AsksThePlatformAndIsFalseOnASystemKnownByName) {
    FakePlatform platform;
    platform.facts = {"", RunningVersion(6, 1, 0), true};
    EXPECT_TRUE(VersionAtLeast(platform, 6, 0, 2));
    EXPECT_TRUE(VersionAtLeast(platform, 6, 1, 0));
    EXPECT_FALSE(VersionAtLeast(platform, 6, 1, 1));
    platform.facts = {"Debian", {}, true};
    EXPECT_FALSE(VersionAtLeast(platform, 5, 0, 0));
}

TEST(DescribeSystem, OnThisSystemTheLineStartsWithItsPrettyName) {
    const auto system = platform::CreateSystemPlatform();
    if (system->roles().facts.osVersion().osName.empty()) GTEST_SKIP() << "this system is named by the version table";
    std::ifstream release("/etc/os-release");
    std::string pretty;
    for (std::string line; std::getline(release, line);) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        pretty = line.substr(12);
        if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"')
            pretty = pretty.substr(1, pretty.size() - 2);
    }
    if (pretty.empty()) GTEST_SKIP() << "no PRETTY_NAME in /etc/os-release";
    AppState state;
    const std::string line = DescribeSystem(system->roles().facts, state, {});
    const std::string process =
        sizeof(void*) == 8 ? " - Velmor Quietreaper is a 64bit Process" : " - Velmor Quietreaper is a 32bit Process";
    EXPECT_EQ(line.rfind(pretty + " ", 0), 0u) << line;
    EXPECT_NE(line.find(process), std::string::npos) << line;
    EXPECT_EQ(state.osIs64Bit, line.find(" 64Bit - ") != std::string::npos);
}

}  // namespace
}  // namespace qr::test
