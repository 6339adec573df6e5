// A process the user may see but not act on: the snapshot lists it with
// what could be read, and scanning tries its kill (and tells the refusal)
// once, not at every pass.
#include <gtest/gtest.h>

#include "engine/kill_outcome_text.h"
#include "engine/process_engine.h"
#include "engine/scan_kill_engine.h"
#include "engine/scan_session.h"
#include "fake_platform.h"
#include "killing_scan_effects.h"

namespace qr::test {
namespace {

TEST(RefusedProcess, IsListedMarkedWhileOneThatOpensForNothingStaysOut) {
    FakePlatform platform;
    platform.AddOnC(4, "own.exe");
    FakeProcess& other = platform.AddOnC(8, "other.exe");
    other.openError = kAccessDenied;
    other.limitedOpens = true;
    other.failHandleCount = true;  // what a limited open may refuse stays empty
    other.failOwner = true;
    platform.AddOnC(12, "sealed.exe").openError = kAccessDenied;
    ProcessEngine engine(EngineRolesFrom(platform));

    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "quick");
        ASSERT_EQ(engine.TakeSnapshot(full), 2);
        EXPECT_FALSE(engine.table()[0].accessDenied);
        const ProcessEntry& listed = engine.table()[1];
        EXPECT_EQ(listed.name, "other.exe");
        EXPECT_TRUE(listed.accessDenied);
        if (full) {
            EXPECT_EQ(listed.owner, "");
            EXPECT_EQ(listed.handleCount, 0u);
            EXPECT_EQ(listed.userTime, other.times.user) << "what could be read is kept";
        }
    }
}

TEST(RefusedProcess, ScanningTellsItsRefusalOncePerInstance) {
    FakePlatform platform;
    FakeProcess& other = platform.AddOnC(8, "other.exe");
    other.openError = kAccessDenied;
    other.limitedOpens = true;
    ProcessEngine engine(EngineRolesFrom(platform));
    ScanKillEngine scan;
    scan.AddToScanList("other.exe");
    KillingEffects effects{engine};
    ScanSession session{engine, scan, effects};
    std::vector<std::string> lines;
    const KillOutcomeCallback record = [&](const KillOutcome& o) { lines.push_back(KillOutcomeLine(o).value_or("")); };

    for (int pass = 0; pass < 3; ++pass) session.RunPass(record);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Unable to Kill Process (Id: 8) - Reason: ", 0), 0u) << lines[0];

    // A new process of the id is another instance: its refusal is told again.
    other.startTime = 2;
    session.RunPass(record);
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace qr::test
