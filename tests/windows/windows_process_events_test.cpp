// The system's process-start notifications on Windows, through WMI: where
// they can be had, a started helper is reported by its id and the reader
// lets go at once when asked; where they are refused (no administrator
// rights, or a system without them), the refusal says why, and scanning
// kills a listed helper by its periodic passes alone.
#include <cstdio>
#include <future>

#include "engine/instant_scan_kill.h"
#include "engine/scan_kill_texts.h"
#include "engine/work_queue.h"
#include "killing_scan_effects.h"
#include "windows_test_support.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;

// Longer than any wait in the code under test: only a wake-up ends it in time.
constexpr auto kEndless = std::chrono::milliseconds(std::chrono::hours(1));
// How long a test waits for what should happen at once.
constexpr auto kAtOnce = 30s;

std::string HexOf(std::int32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(static_cast<std::uint32_t>(code)));
    return text;
}

class WindowsProcessEvents : public ::testing::Test {
protected:
    std::unique_ptr<platform::SystemPlatform> system = platform::CreateSystemPlatform();
};

TEST_F(WindowsProcessEvents, AStartedHelperIsReportedOrTheRefusalSaysWhy) {
    auto events = system->roles().processes.openProcessEvents();
    if (!events) {
        const std::string reason = events.error().text;
        std::printf("process-start notifications refused: %s\n", reason.c_str());
        EXPECT_LT(events.error().code, 0) << "WMI's refusals are HRESULTs";
        EXPECT_EQ(reason, system->roles().facts.errorText(events.error().code));
        EXPECT_NE(reason.find(HexOf(events.error().code)), std::string::npos) << reason;
        return;
    }
    ChildProcess child(HelperPath("qr_helper_sleeper"), {});
    ASSERT_TRUE(child.started());
    bool seen = false;
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!seen && std::chrono::steady_clock::now() < end) {
        auto got = (*events)->Wait(200ms);
        ASSERT_TRUE(got.ok()) << got.error().text;
        for (const platform::ProcessEvent& event : *got)
            if (event.kind == platform::ProcessEvent::Kind::Exec && event.processId == child.pid()) seen = true;
    }
    EXPECT_TRUE(seen) << "helper " << child.pid();

    // A wait far longer than the test ends when interrupted, and the
    // subscription lets go without waiting for another notification.
    auto waiting = std::async(std::launch::async, [&] { return (*events)->Wait(kEndless); });
    (*events)->Interrupt();
    ASSERT_EQ(waiting.wait_for(kAtOnce), std::future_status::ready);
    auto closing = std::async(std::launch::async, [&] { events->reset(); });
    ASSERT_EQ(closing.wait_for(kAtOnce), std::future_status::ready);
}

// A failure code's text names it exactly, whether or not the system has
// words for it; the system's own error codes keep the system's text.
TEST_F(WindowsProcessEvents, AFailureCodesTextNamesTheCode) {
    const std::int32_t hresults[] = {
        static_cast<std::int32_t>(0x80041003),  // WMI: access denied
        static_cast<std::int32_t>(0x80041010),  // WMI: invalid class
        static_cast<std::int32_t>(0x8004100C),  // WMI: not supported
        static_cast<std::int32_t>(0x80070005),  // access denied, as an HRESULT
        static_cast<std::int32_t>(0x800706BA),  // the RPC server is unavailable
    };
    for (const std::int32_t code : hresults) {
        const std::string text = system->roles().facts.errorText(code);
        SCOPED_TRACE(HexOf(code) + ": " + text);
        EXPECT_NE(text.find(HexOf(code)), std::string::npos);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << "one line";
    }
    const std::string denied = system->roles().facts.errorText(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(denied.empty());
    EXPECT_EQ(denied.find("0x"), std::string::npos) << denied;
}

// Scanning with the notifications wanted: a listed helper is killed, at its
// start where the notifications can be had, else by the next pass after
// the one line that says the passes alone kill.
TEST_F(WindowsProcessEvents, ScanningKillsAListedHelperWithOrWithoutTheNotifications) {
    ScratchFolder folder;
    const std::string name = "qrinstant-" + std::to_string(GetCurrentProcessId()) + ".exe";
    const std::string listedPath = folder.file(name);
    ASSERT_TRUE(CopyFileA(HelperPath("qr_helper_sleeper").c_str(), listedPath.c_str(), TRUE));

    ProcessEngine engine{EngineRolesOf(system->roles())};
    ScanKillEngine scan;
    WorkQueue handedOver;
    KillingEffects effects{engine};
    ScanSession session{engine, scan, effects,
                        ScanSessionOptions{[&](std::function<void()> work) { handedOver.Post(std::move(work)); }}};
    scan.AddToScanList(name);
    scan.frequency = 1;
    session.StartScan();

    const std::string unavailableStart = "Instant Scan and Kill not available (";
    const auto said = std::count_if(effects.lines.begin(), effects.lines.end(),
                                    [&](const std::string& line) { return line.starts_with(unavailableStart); });
    EXPECT_EQ(said, session.InstantRunning() ? 0 : 1) << ::testing::PrintToString(effects.lines);
    if (!session.InstantRunning()) {
        // The line carries the system's reason, the same each time it is asked.
        auto refused = system->roles().processes.openProcessEvents();
        ASSERT_FALSE(refused);
        const auto line = std::find_if(effects.lines.begin(), effects.lines.end(),
                                       [&](const std::string& l) { return l.starts_with(unavailableStart); });
        ASSERT_NE(line, effects.lines.end());
        EXPECT_EQ(*line, InstantUnavailableText(refused.error().text));
        EXPECT_NE(line->find(HexOf(refused.error().code)), std::string::npos) << *line;
    }

    ChildProcess listed(listedPath, {});
    ASSERT_TRUE(listed.started());
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (!effects.Killed(listed.pid()) && std::chrono::steady_clock::now() < end) {
        handedOver.RunFor(100ms);
        if (!session.InstantRunning()) session.OnScanTick();
        effects.RunAskedPass(session);
    }
    session.StopScan();
    ASSERT_TRUE(effects.Killed(listed.pid())) << ::testing::PrintToString(effects.lines);
    EXPECT_TRUE(listed.WaitForExit().has_value());
    EXPECT_EQ(session.TotalKilled(), 1);
    EXPECT_FALSE(session.InstantRunning());
}

}  // namespace
}  // namespace qr::test
