// The kernel's exec events through the platform: a helper started while
// subscribed is reported by its process id.
#include <gtest/gtest.h>

#include <chrono>

#include "test_system.h"
#include "test_support.h"

namespace qr::platform::linux_impl {
namespace {

using test::ChildProcess;

TEST(ProcessConnector, AnExecIsReportedWithTheProcessId) {
    TestSystem platform;
    auto events = platform.processes.openProcessEvents();
    if (!events) GTEST_SKIP() << "the process connector cannot be opened here: " << events.error().text;
    ChildProcess child(test::helperPath("qr_helper_sleeper"), {});
    ASSERT_TRUE(child.started());
    bool seen = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!seen && std::chrono::steady_clock::now() < end) {
        auto got = (*events)->Wait(std::chrono::milliseconds(200));
        ASSERT_TRUE(got.ok()) << got.error().text;
        for (const ProcessEvent& event : *got)
            if (event.kind == ProcessEvent::Kind::Exec && event.processId == static_cast<std::uint32_t>(child.pid()))
                seen = true;
    }
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace qr::platform::linux_impl
