// The polkit policy that installation writes for the elevated relaunch.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/linux/elevation_policy.h"
#include "test_support.h"

namespace qr::platform::linux_impl {
namespace {

TEST(ElevationPolicy, NamesTheProgramAllowsItsDisplayAndEscapesThePath) {
    test::TempDir dir;
    const std::string program = "/opt/a&b <q>/quietreaper";
    ASSERT_TRUE(writeElevationPolicy(dir.path(), program).ok());
    std::string text = test::readFile(dir.path() + "/" + kElevationPolicyFile);
    EXPECT_NE(text.find("<annotate key=\"org.freedesktop.policykit.exec.path\">/opt/a&amp;b &lt;q&gt;/quietreaper</annotate>"),
              std::string::npos);
    EXPECT_NE(text.find("<annotate key=\"org.freedesktop.policykit.exec.allow_gui\">true</annotate>"),
              std::string::npos);
    EXPECT_EQ(text.find(program), std::string::npos);

    // Writing again replaces the file whole.
    ASSERT_TRUE(writeElevationPolicy(dir.path(), "/usr/bin/quietreaper").ok());
    text = test::readFile(dir.path() + "/" + kElevationPolicyFile);
    EXPECT_NE(text.find(">/usr/bin/quietreaper<"), std::string::npos);
    EXPECT_EQ(text.find("a&amp;b"), std::string::npos);
}

TEST(ElevationPolicy, AMissingActionsFolderIsReportedAsMissing) {
    test::TempDir dir;
    EXPECT_EQ(writeElevationPolicy(dir.path() + "/no-polkit", "/x").error, ENOENT);
}

}  // namespace
}  // namespace qr::platform::linux_impl
