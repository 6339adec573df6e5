// The critical-process test: a lower-cased copy matched exactly.
#include <gtest/gtest.h>

#include "engine/critical_process.h"
#include "fake_platform.h"

namespace qr::test {
namespace {

TEST(IsCriticalProcess, MatchesTheLowerCasedNameExactly) {
    FakePlatform platform;
    struct Case {
        const char* name;
        bool critical;
    };
    for (const Case& c : {Case{"csrss.exe", true}, Case{"Csrss.EXE", true}, Case{"SVCHOST.EXE", true},
                          Case{"csrss", false}, Case{"csrss.exe ", false}, Case{"xcsrss.exe", false},
                          Case{"", false}, Case{"c\xc3\xa9srss.exe", false}}) {
        EXPECT_EQ(IsCriticalProcess(platform, c.name), c.critical) << c.name;
    }
    EXPECT_EQ(CriticalProcessDescription(platform, "CSRSS.exe"), "The user-mode part of the subsystem.");
    EXPECT_EQ(CriticalProcessDescription(platform, "notepad.exe"), "");
}

TEST(IsCriticalProcess, TheSystemPlatformNamesItsOwnCriticalProcesses) {
    const std::unique_ptr<platform::SystemPlatform> owned = platform::CreateSystemPlatform();
    const platform::PlatformRoles system = owned->roles();
    const auto table = system.facts.criticalProcesses();
    ASSERT_FALSE(table.empty());
    for (const auto& row : table) {
        std::string upper = row.name;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(IsCriticalProcess(system.facts, upper)) << row.name;
        EXPECT_NE(CriticalProcessDescription(system.facts, row.name), "") << row.name;
    }
    EXPECT_FALSE(IsCriticalProcess(system.facts, "qr_helper_sleeper"));
}

}  // namespace
}  // namespace qr::test
