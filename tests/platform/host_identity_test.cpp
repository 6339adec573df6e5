// Who runs the program on which computer, and the name look-up that may not
// hold up the about box longer than its limit.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <regex>

#include "platform/host_address.h"
#include "platform/platform.h"

namespace qr::platform {
namespace {

using namespace std::chrono_literals;

TEST(HostIdentityTest, NamesTheAccountAndTheComputer) {
    auto system = CreateSystemPlatform();
    const HostIdentity identity = system->roles().network.hostIdentity(5s);
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(identity.loginName, account->pw_name);
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(identity.hostName, host);
    if (!identity.address.empty()) {
        EXPECT_TRUE(std::regex_match(identity.address, std::regex(R"(\d+\.\d+\.\d+\.\d+)"))) << identity.address;
    }
}

TEST(HostIdentityTest, ALookUpThatDoesNotAnswerInTimeGivesNoAddress) {
    struct Latch {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        bool done = false;
    };
    auto latch = std::make_shared<Latch>();
    const std::string address = ResolveWithLimit("somewhere", 50ms, [latch](const std::string&) {
        std::unique_lock lock(latch->mutex);
        latch->opened.wait_for(lock, 20s, [&] { return latch->open; });
        latch->done = true;
        latch->opened.notify_all();
        return std::string("10.0.0.1");
    });
    EXPECT_EQ(address, "");
    // The late answer finds nobody waiting and does no harm.
    std::unique_lock lock(latch->mutex);
    latch->open = true;
    latch->opened.notify_all();
    EXPECT_TRUE(latch->opened.wait_for(lock, 20s, [&] { return latch->done; }));

    EXPECT_EQ(ResolveWithLimit("here", 20s, [](const std::string& host) { return host + "!"; }), "here!");
}

}  // namespace
}  // namespace qr::platform
