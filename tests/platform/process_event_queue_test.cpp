// The hand-over of process events from a receiving thread to a waiting
// one: order kept, a waiter woken by events, an interruption or a failure,
// and a reader that falls behind told that it lost events.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "platform/process_event_queue.h"

namespace qr::platform {
namespace {

using namespace std::chrono_literals;

// A wait far longer than any test: only a wake-up ends it in time.
constexpr auto kEndless = std::chrono::milliseconds(std::chrono::hours(1));
// How long a test waits for a waiter that should have been woken.
constexpr auto kWokenWithin = 30s;

// A failure of the system's events, as a platform tells it.
ProcessError Failure(ErrorCode code) { return {ProcessFailure::Other, code, "reason " + std::to_string(code)}; }

std::vector<std::uint32_t> IdsOf(const std::vector<ProcessEvent>& events) {
    std::vector<std::uint32_t> ids;
    for (const ProcessEvent& event : events)
        ids.push_back(event.kind == ProcessEvent::Kind::Exec ? event.processId : 0);  // 0 marks an overrun
    return ids;
}

TEST(ProcessEventQueue, EventsFromAnotherThreadAreHandedOverInTheirOrder) {
    ProcessEventQueue queue;
    std::thread receiver([&] {
        for (std::uint32_t id = 1; id <= 5000; ++id) queue.Push({ProcessEvent::Kind::Exec, id});
    });
    std::vector<std::uint32_t> seen;
    const auto end = std::chrono::steady_clock::now() + kWokenWithin;
    while (seen.size() < 5000 && std::chrono::steady_clock::now() < end) {
        auto got = queue.Wait(200ms);
        ASSERT_TRUE(got.ok());
        for (std::uint32_t id : IdsOf(*got)) seen.push_back(id);
    }
    receiver.join();
    ASSERT_EQ(seen.size(), 5000u);
    for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], i + 1) << "at " << i;
}

// Each way a waiter is woken, whether it happens while it waits or just
// before it begins to.
TEST(ProcessEventQueue, AWaiterIsWokenByAnEventAnInterruptionOrAFailureAtOnce) {
    struct Case {
        const char* name;
        void (*wake)(ProcessEventQueue&);
        bool fails;
        std::vector<std::uint32_t> ids;
    };
    const Case cases[] = {
        {"an event", [](ProcessEventQueue& q) { q.Push({ProcessEvent::Kind::Exec, 42}); }, false, {42}},
        {"an interruption", [](ProcessEventQueue& q) { q.Interrupt(); }, false, {}},
        {"a failure", [](ProcessEventQueue& q) { q.Fail(Failure(13)); }, true, {}},
    };
    for (const Case& c : cases) {
        for (const bool beforeTheWait : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (beforeTheWait ? " before the wait" : " during the wait"));
            ProcessEventQueue queue;
            if (beforeTheWait) c.wake(queue);
            auto waiting = std::async(std::launch::async, [&] { return queue.Wait(kEndless); });
            if (!beforeTheWait) {
                // Not woken by anything else meanwhile.
                ASSERT_EQ(waiting.wait_for(100ms), std::future_status::timeout);
                c.wake(queue);
            }
            ASSERT_EQ(waiting.wait_for(kWokenWithin), std::future_status::ready);
            auto got = waiting.get();
            ASSERT_EQ(got.ok(), !c.fails);
            if (c.fails)
                EXPECT_EQ(got.error().code, 13);
            else
                EXPECT_EQ(IdsOf(*got), c.ids);
        }
    }
}

TEST(ProcessEventQueue, AnInterruptionIsUsedUpByTheWaitItEnds) {
    ProcessEventQueue queue;
    queue.Interrupt();
    queue.Interrupt();
    ASSERT_TRUE(queue.Wait(kEndless).ok());
    // The next wait is for an event again, not ended by the old interruption.
    auto waiting = std::async(std::launch::async, [&] { return queue.Wait(kEndless); });
    ASSERT_EQ(waiting.wait_for(100ms), std::future_status::timeout);
    queue.Push({ProcessEvent::Kind::Exec, 7});
    ASSERT_EQ(waiting.wait_for(kWokenWithin), std::future_status::ready);
    auto got = waiting.get();
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(IdsOf(*got), std::vector<std::uint32_t>{7});
}

TEST(ProcessEventQueue, EventsPastTheCapacityAreDroppedAndMarkedByOneOverrun) {
    ProcessEventQueue queue(3);
    for (std::uint32_t id = 1; id <= 6; ++id) queue.Push({ProcessEvent::Kind::Exec, id});
    auto first = queue.Wait(0ms);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(IdsOf(*first), (std::vector<std::uint32_t>{1, 2, 3, 0}));
    // Room again once handed over, and the loss is told only once.
    queue.Push({ProcessEvent::Kind::Exec, 9});
    auto second = queue.Wait(0ms);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(IdsOf(*second), std::vector<std::uint32_t>{9});
}

TEST(ProcessEventQueue, AFailureComesAfterTheEventsBeforeItAndStays) {
    ProcessEventQueue queue;
    queue.Push({ProcessEvent::Kind::Exec, 1});
    queue.Push({ProcessEvent::Kind::Exec, 2});
    queue.Fail(Failure(5));
    queue.Fail({ProcessFailure::AccessDenied, 6, "reason 6"});  // the first reason is the one told
    auto before = queue.Wait(0ms);
    ASSERT_TRUE(before.ok());
    EXPECT_EQ(IdsOf(*before), (std::vector<std::uint32_t>{1, 2}));
    for (int again = 0; again < 2; ++again) {
        auto after = queue.Wait(kEndless);
        ASSERT_FALSE(after.ok());
        EXPECT_EQ(after.error().code, 5);
        EXPECT_EQ(after.error().kind, ProcessFailure::Other);
        EXPECT_EQ(after.error().text, "reason 5");
    }
}

}  // namespace
}  // namespace qr::platform
