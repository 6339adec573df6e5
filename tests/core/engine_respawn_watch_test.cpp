// Telling a process that came back after scanning killed it, fed by hand:
// the ten-second window, the killed instance itself, and the once-per-name-
// and-parent rule of a scan run.
#include <gtest/gtest.h>

#include "engine/respawn_watch.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;
using Time = RespawnWatch::Time;

SeenProcess Process(const std::string& name, std::uint32_t id, std::uint32_t parentId,
                    const std::string& parentName = "launcher") {
    return {name, id, 1000 + id, parentName, parentId};
}

TEST(RespawnWatch, AKilledNameSeenAgainWithinTenSecondsNamesTheNewProcessAndItsParent) {
    struct Case {
        const char* what;
        Time seenAfterKill;
        bool reported;
    };
    for (const Case& c : {Case{"at once", 0s, true}, Case{"after 9.9 s", 9900ms, true}, Case{"at 10 s", 10s, true},
                          Case{"after 10.1 s", 10100ms, false}, Case{"before the kill", -1ms, false}}) {
        SCOPED_TRACE(c.what);
        RespawnWatch watch;
        const Time kill = 100s;
        watch.Killed("game", 41, 1041, kill);
        const auto line = watch.Seen(Process("game", 42, 7), kill + c.seenAfterKill);
        EXPECT_EQ(line.has_value(), c.reported);
        if (line) {
            EXPECT_EQ(*line, "Process game (Id: 42) Restarted by launcher (Id: 7)");
        }
    }
}

TEST(RespawnWatch, TheKilledInstancesAndUnkilledNamesAreNoComeback) {
    RespawnWatch watch;
    watch.Killed("game", 41, 1041, 100s);
    watch.Killed("game", 43, 1043, 101s);
    // A kill that failed leaves the process itself running: still no comeback.
    EXPECT_FALSE(watch.Seen({"game", 41, 1041, "launcher", 7}, 101s));
    EXPECT_FALSE(watch.Seen({"game", 43, 1043, "launcher", 7}, 101s));
    EXPECT_FALSE(watch.Seen(Process("other", 50, 7), 101s)) << "never killed";
    EXPECT_FALSE(watch.Watches("other"));
    // The same id with another start time is a new process.
    EXPECT_TRUE(watch.Seen({"game", 41, 9999, "launcher", 7}, 101s));
}

TEST(RespawnWatch, EachNameAndParentIsReportedOncePerScanRun) {
    RespawnWatch watch;
    watch.Killed("game", 41, 1041, 100s);
    EXPECT_TRUE(watch.Seen(Process("game", 42, 7), 101s));
    watch.Killed("game", 42, 1042, 102s);
    EXPECT_FALSE(watch.Seen(Process("game", 44, 7), 103s)) << "the same parent again";
    EXPECT_TRUE(watch.Seen(Process("game", 45, 8, "other launcher"), 103s)) << "another parent";

    watch.Killed("tool", 60, 1060, 103s);
    EXPECT_TRUE(watch.Seen(Process("tool", 61, 7), 104s)) << "another name of the same parent";

    // The last kill of a name opens its window again.
    watch.Killed("game", 45, 1045, 200s);
    watch.Clear();
    EXPECT_FALSE(watch.Watches("game")) << "a new run knows no kills";
    watch.Killed("game", 46, 1046, 300s);
    EXPECT_TRUE(watch.Seen(Process("game", 47, 7), 301s)) << "a new run reports the parent again";
}

TEST(RespawnWatch, TheWindowRunsFromTheLatestKillOfTheName) {
    RespawnWatch watch;
    watch.Killed("game", 41, 1041, 100s);
    watch.Killed("game", 42, 1042, 150s);
    EXPECT_TRUE(watch.Seen(Process("game", 43, 7), 155s));
    // The earliest instance dropped out of the window; it is not mistaken either way.
    watch.Killed("game", 43, 1043, 170s);
    EXPECT_FALSE(watch.Seen(Process("game", 44, 7), 175s)) << "reported already";
}

}  // namespace
}  // namespace qr::test
