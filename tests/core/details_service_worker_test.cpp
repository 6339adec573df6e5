// The services question runs beside the caller: one at a time, a newer
// question replacing one not started yet, each answer with its ticket.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "details/service_query_worker.h"
#include "fake_platform.h"

namespace qr {
namespace {

namespace pf = qr::platform;

// A service manager that answers process 1 only when the test lets it.
class HeldServices : public test::FakePlatform {
public:
    pf::ServicesAnswer queryServices(std::uint32_t id) override {
        std::unique_lock<std::mutex> lock(mutex);
        asked.push_back(id);
        changed.notify_all();
        if (id == 1) changed.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
        pf::ServicesAnswer answer;
        answer.services.resize(id);  // as many services as the id, to tell answers apart
        return answer;
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::uint32_t> asked;
    bool released = false;
};

TEST(ServiceQueryWorker, ANewerQuestionReplacesOneNotStarted) {
    HeldServices platform;
    std::mutex mutex;
    std::condition_variable answeredChanged;
    std::vector<std::pair<std::uint64_t, std::size_t>> answers;  // ticket, services
    {
        ServiceQueryWorker worker(platform, [&](std::uint64_t ticket, pf::ServicesAnswer answer) {
            std::lock_guard<std::mutex> lock(mutex);
            answers.emplace_back(ticket, answer.services.size());
            answeredChanged.notify_all();
        });
        const std::uint64_t first = worker.Ask(1);
        {
            std::unique_lock<std::mutex> lock(platform.mutex);
            ASSERT_TRUE(platform.changed.wait_for(lock, std::chrono::seconds(10), [&] { return !platform.asked.empty(); }));
        }
        const std::uint64_t second = worker.Ask(2);  // waits behind the first, then is replaced
        const std::uint64_t third = worker.Ask(3);
        EXPECT_LT(first, second);
        EXPECT_LT(second, third);
        {
            std::lock_guard<std::mutex> lock(platform.mutex);
            platform.released = true;
        }
        platform.changed.notify_all();
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(answeredChanged.wait_for(lock, std::chrono::seconds(10), [&] { return answers.size() == 2; }));
        EXPECT_EQ(answers[0], (std::pair<std::uint64_t, std::size_t>{first, 1}));
        EXPECT_EQ(answers[1], (std::pair<std::uint64_t, std::size_t>{third, 3}));
    }
    EXPECT_EQ(platform.asked, (std::vector<std::uint32_t>{1, 3}));
}

TEST(ServiceQueryWorker, GoingAwayWaitsForTheQuestionUnderWay) {
    HeldServices platform;
    bool answered = false;
    auto worker = std::make_unique<ServiceQueryWorker>(platform,
                                                       [&](std::uint64_t, pf::ServicesAnswer) { answered = true; });
    worker->Ask(1);
    {
        std::unique_lock<std::mutex> lock(platform.mutex);
        ASSERT_TRUE(platform.changed.wait_for(lock, std::chrono::seconds(10), [&] { return !platform.asked.empty(); }));
        platform.released = true;
    }
    platform.changed.notify_all();
    worker.reset();
    EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace qr
