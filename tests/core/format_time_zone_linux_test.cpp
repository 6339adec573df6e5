// The local zone of the time formatters follows the TZ variable with the
// C library's POSIX rules, daylight saving included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "format/value_format.h"
#include "format_time_support.h"

namespace qr {
namespace {

class LocalZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        hadTz_ = std::getenv("TZ") != nullptr;
    }
    void TearDown() override {
        if (hadTz_) setenv("TZ", saved_.c_str(), 1);
        else unsetenv("TZ");
    }
    std::string saved_;
    bool hadTz_ = false;
};

TEST_F(LocalZoneTest, UsesTheSystemRulesOfTheZone) {
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    const TimeZone local = TimeZone::Local();
    EXPECT_EQ(FormatTimeOfDay(Utc(k2020_03_05, 13, 3, 9), local), "14:03:09");        // winter: +1
    EXPECT_EQ(FormatFileDate(Utc(k2020_03_05 + 120, 22, 30, 0), local), "04-Jul-2020  00:30:00");  // summer: +2
}

}  // namespace
}  // namespace qr
