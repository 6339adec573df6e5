// The service a process runs in, asked over a private D-Bus daemon that the
// test starts, with a stand-in unit manager on it; and the buses that never
// answer or are not there.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "test_system.h"
#include "platform/linux/systemd_services.h"
#include "test_support.h"

namespace qr::platform::linux_impl {
namespace {

using namespace std::chrono_literals;

// Generous for a loaded machine; the tests of waits that must end use less.
constexpr std::chrono::milliseconds kAnswerLimit = 20s;
constexpr std::chrono::milliseconds kShortLimit = 1s;

// A message bus of the test's own, listening in a temporary folder.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string config = dir.write("bus.conf",
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig>\n"
            "  <type>session</type>\n"
            "  <listen>unix:path=" + dir.path() + "/bus</listen>\n"
            "  <auth>EXTERNAL</auth>\n"
            "  <policy context=\"default\">\n"
            "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "    <allow eavesdrop=\"true\"/>\n"
            "    <allow own=\"*\"/>\n"
            "  </policy>\n"
            "</busconfig>\n");
        daemon = std::make_unique<test::ChildProcess>(
            "/usr/bin/dbus-daemon",
            std::vector<std::string>{"--config-file=" + config, "--nofork", "--print-address=1"});
        ASSERT_TRUE(daemon->started()) << "dbus-daemon is not installed (package dbus-daemon)";
        std::optional<std::string> printed = daemon->readLine();
        ASSERT_TRUE(printed && printed->rfind("unix:", 0) == 0) << "the bus did not start";
        address = *printed;
    }

    // Starts the stand-in manager; it serves one unit for memberPid.
    std::unique_ptr<test::ChildProcess> startManager(const char* mode, pid_t memberPid) {
        auto manager = std::make_unique<test::ChildProcess>(
            test::helperPath("qr_helper_unit_manager"),
            std::vector<std::string>{address, mode, std::to_string(memberPid), "qr-test.service",
                                     "/etc/systemd/system/qr-test.service", "enabled", "active", "running", "0",
                                     "1", "A unit for tests, with blanks"});
        EXPECT_TRUE(manager->waitForLine("ready"));
        return manager;
    }

    test::TempDir dir;
    std::unique_ptr<test::ChildProcess> daemon;
    std::string address;
};

std::string text(const VariantValue& value) {
    EXPECT_EQ(value.type, VariantType::String);
    return value.text;
}

TEST_F(PrivateBus, EveryFieldOfTheUnitAProcessRunsIn) {
    test::ChildProcess member(test::helperPath("qr_helper_module_host"));
    ASSERT_TRUE(member.waitForLine("ready"));
    auto manager = startManager("answer", member.pid());

    ServicesAnswer answer = SystemdServiceReader(address, kAnswerLimit).query(static_cast<std::uint32_t>(member.pid()));
    ASSERT_FALSE(answer.failure) << answer.failure->reason;
    ASSERT_EQ(answer.services.size(), 1u);
    const ServiceRecord& unit = answer.services[0];
    EXPECT_EQ(text(unit.name), "qr-test.service");
    EXPECT_EQ(text(unit.pathName), "/etc/systemd/system/qr-test.service");
    EXPECT_EQ(text(unit.startMode), "enabled");
    EXPECT_EQ(text(unit.status), "active/running");
    EXPECT_EQ(text(unit.description), "A unit for tests, with blanks");
    ASSERT_EQ(unit.acceptPause.type, VariantType::Bool);
    EXPECT_EQ(unit.acceptPause.integer, 0);
    ASSERT_EQ(unit.acceptStop.type, VariantType::Bool);
    EXPECT_NE(unit.acceptStop.integer, 0);

    // The platform asks the bus the environment names as the system bus.
    test::ScopedEnv systemBus("DBUS_SYSTEM_BUS_ADDRESS", address);
    ServicesAnswer throughPlatform = TestSystem().details.queryServices(static_cast<std::uint32_t>(member.pid()));
    ASSERT_FALSE(throughPlatform.failure) << throughPlatform.failure->reason;
    ASSERT_EQ(throughPlatform.services.size(), 1u);
    EXPECT_EQ(throughPlatform.services[0].name.text, "qr-test.service");
}

TEST_F(PrivateBus, AProcessOfNoUnitHasNoServiceAndNoFailure) {
    auto manager = startManager("answer", 0);
    ServicesAnswer answer = SystemdServiceReader(address, kAnswerLimit).query(static_cast<std::uint32_t>(getpid()));
    EXPECT_FALSE(answer.failure);
    EXPECT_TRUE(answer.services.empty());
}

TEST_F(PrivateBus, AManagerThatNeverAnswersEndsAtTheLimit) {
    auto manager = startManager("silent", getpid());
    ServicesAnswer answer = SystemdServiceReader(address, kShortLimit).query(static_cast<std::uint32_t>(getpid()));
    ASSERT_TRUE(answer.failure);
    EXPECT_EQ(answer.failure->step, ServiceQueryStep::Query);
    EXPECT_FALSE(answer.failure->reason.empty());
    EXPECT_TRUE(answer.services.empty());
}

TEST_F(PrivateBus, ABusWithoutAUnitManagerIsAQueryFailure) {
    ServicesAnswer answer = SystemdServiceReader(address, kAnswerLimit).query(static_cast<std::uint32_t>(getpid()));
    ASSERT_TRUE(answer.failure);
    EXPECT_EQ(answer.failure->step, ServiceQueryStep::Query);
    EXPECT_NE(answer.failure->reason.find("org.freedesktop.systemd1"), std::string::npos) << answer.failure->reason;
}

TEST(NoSystemBus, NoSocketIsAConnectionFailureThatSaysWhere) {
    test::TempDir dir;
    const std::string address = "unix:path=" + dir.path() + "/no-bus-here";
    ServicesAnswer answer = SystemdServiceReader(address, kAnswerLimit).query(1);
    ASSERT_TRUE(answer.failure);
    EXPECT_EQ(answer.failure->step, ServiceQueryStep::Connect);
    EXPECT_EQ(answer.failure->reason, "No such file or directory (system bus " + address + ")");
}

TEST(NoSystemBus, ABusThatNeverLetsUsInEndsAtTheLimit) {
    // A socket that takes connections into its backlog and never speaks.
    test::TempDir dir;
    const std::string path = dir.path() + "/mute-bus";
    int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::strncpy(where.sun_path, path.c_str(), sizeof where.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
    ASSERT_EQ(listen(listener, 4), 0);

    ServicesAnswer answer = SystemdServiceReader("unix:path=" + path, kShortLimit).query(1);
    close(listener);
    ASSERT_TRUE(answer.failure);
    EXPECT_EQ(answer.failure->step, ServiceQueryStep::Connect);
    // Our own deadline ends it, not the library's far longer one.
    EXPECT_EQ(answer.failure->reason, "Connection timed out (system bus unix:path=" + path + ")");
}

}  // namespace
}  // namespace qr::platform::linux_impl
