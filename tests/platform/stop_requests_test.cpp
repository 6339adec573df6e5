// SIGTERM and SIGINT as requests to end the program: they wake the wait
// instead of ending the process, and the system's handling comes back when
// the watcher goes.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/linux/stop_requests.h"

namespace qr::platform::linux_impl {
namespace {

using namespace std::chrono_literals;

void (*HandlerOf(int signal))(int) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

TEST(StopRequests, EitherSignalWakesTheWaitAndTheOldHandlingComesBack) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        const auto before = HandlerOf(signal);
        {
            auto stops = WatchTermAndInt();
            ASSERT_NE(stops, nullptr);
            EXPECT_FALSE(stops->WaitFor(20ms)) << "nothing was asked yet";
            // Sent while the wait runs, from another thread, as a service
            // manager's request arrives.
            std::thread sender([signal] {
                std::this_thread::sleep_for(50ms);
                kill(getpid(), signal);
            });
            const bool woke = stops->WaitFor(30s);
            sender.join();
            EXPECT_TRUE(woke);
            EXPECT_TRUE(stops->WaitFor(0ms)) << "a request stays asked";
        }
        EXPECT_EQ(HandlerOf(signal), before);
    }
}

TEST(StopRequests, SighupAsksForAReloadOnlyWhenWatchedAndNeverEnds) {
    const auto before = HandlerOf(SIGHUP);
    {
        auto stops = WatchTermAndInt();
        ASSERT_NE(stops, nullptr);
        EXPECT_EQ(HandlerOf(SIGHUP), before) << "SIGHUP is left alone until asked for";
        ASSERT_TRUE(stops->WatchReloadRequests());
        EXPECT_FALSE(stops->TakeReloadRequest());
        std::thread sender([] {
            std::this_thread::sleep_for(50ms);
            kill(getpid(), SIGHUP);
            kill(getpid(), SIGHUP);
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(stops->WaitFor(30s)) << "a reload is no request to end";
        sender.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 20s) << "the reload woke the wait";
        std::this_thread::sleep_for(20ms);
        EXPECT_TRUE(stops->TakeReloadRequest());
        EXPECT_FALSE(stops->TakeReloadRequest()) << "taken once for the requests so far";
        EXPECT_FALSE(stops->WaitFor(20ms));
        kill(getpid(), SIGTERM);
        EXPECT_TRUE(stops->WaitFor(30s)) << "an end is still seen";
    }
    EXPECT_EQ(HandlerOf(SIGHUP), before);
}

TEST(StopRequests, OneWatcherAtATime) {
    auto first = WatchTermAndInt();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(WatchTermAndInt(), nullptr);
    first.reset();
    EXPECT_NE(WatchTermAndInt(), nullptr) << "the slot is free again";
}

}  // namespace
}  // namespace qr::platform::linux_impl
