// The question whether the computer is connected: from the interfaces'
// states, or from a web host that lives on this computer.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/linux/internet_connection.h"
#include "platform/platform.h"

namespace qr::platform {
namespace {

using namespace std::chrono_literals;

NetworkInterface Interface(const std::string& name, bool up, bool running, bool loopback = false) {
    return {name, up, running, loopback};
}

TEST(InternetConnectionTest, OnlyAnInterfaceOffThisComputerThatIsUpAndRunningCounts) {
    struct Case {
        const char* what;
        std::vector<NetworkInterface> interfaces;
        bool connected;
    };
    const Case cases[] = {
        {"no interfaces", {}, false},
        {"loopback only", {Interface("lo", true, true, true)}, false},
        {"wired, up and running", {Interface("lo", true, true, true), Interface("eth0", true, true)}, true},
        {"switched off", {Interface("lo", true, true, true), Interface("eth0", false, false)}, false},
        {"up without a carrier", {Interface("lo", true, true, true), Interface("eth0", true, false)}, false},
        {"one of several",
         {Interface("lo", true, true, true), Interface("eth0", true, false), Interface("wlan0", true, true)},
         true},
    };
    for (const Case& row : cases) EXPECT_EQ(HasConnectedInterface(row.interfaces), row.connected) << row.what;
}

TEST(InternetConnectionTest, TheHostOfAConfiguredWebHost) {
    const std::pair<const char*, const char*> cases[] = {
        {"www.velmor-software.example", "www.velmor-software.example"},
        {"127.0.0.1:8080", "127.0.0.1"},
        {"[::1]:8080", "::1"},
        {"[::1]", "::1"},
        {"::1", "::1"},
        {"", ""},
    };
    for (const auto& [webHost, host] : cases) EXPECT_EQ(HostOfWebHost(webHost), host) << webHost;
}

TEST(InternetConnectionTest, AHostOnThisComputerResolvesToLoopback) {
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1", true}, {"127.8.9.10", true}, {"::1", true}, {"::ffff:127.0.0.1", true},
        {"localhost", true}, {"192.0.2.7", false}, {"2001:db8::1", false}, {"", false},
    };
    for (const auto& [host, loopback] : cases) EXPECT_EQ(ResolvesToLoopback(host, 10s), loopback) << host;
}

TEST(InternetConnectionTest, TheSystemCountsAServerOnThisComputer) {
    const auto platform = CreateSystemPlatform();
    EXPECT_TRUE(platform->roles().network.hasInternetConnection("127.0.0.1:8080"));
    // Every interface the kernel lists has a name, loopback among them.
    const std::vector<NetworkInterface> interfaces = ReadNetworkInterfaces();
    bool loopback = false;
    for (const NetworkInterface& entry : interfaces) {
        EXPECT_FALSE(entry.name.empty());
        loopback = loopback || entry.loopback;
    }
    EXPECT_TRUE(loopback);
}

}  // namespace
}  // namespace qr::platform
