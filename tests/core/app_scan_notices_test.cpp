// The desktop notices of a headless scan, over a private session bus with a
// stand-in notification service that records each call: a program stopped
// three times within a minute (killed, or its start refused) is told once, and its count when the scan
// ends, in place of the first notice; a service that never answers holds
// neither the scan nor its end; the setting turns them off.
#include <algorithm>
#include <fstream>

#include "data/data_set_store.h"
#include "data/database.h"
#include "program_run.h"

namespace qr::test {
namespace {

struct NotifyCall {
    std::string application, replaces, summary, body, id;
};

std::vector<NotifyCall> NotifyCalls(const std::string& out) {
    std::vector<NotifyCall> calls;
    for (const std::string& line : Lines(out)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        if (fields.size() == 6 && fields[0] == "notify")
            calls.push_back({fields[1], fields[2], fields[3], fields[4], fields[5]});
    }
    return calls;
}

class ScanNotices : public InstalledProgram {
protected:
    void SetUp() override {
        InstalledProgram::SetUp();
        bus_ = std::make_unique<ChildProcess>(
            "/usr/bin/dbus-daemon",
            std::vector<std::string>{"--session", "--nofork", "--print-address=1",
                                     "--address=unix:path=" + (busFolder_.path() / "bus").string()});
        ASSERT_TRUE(bus_->started()) << "dbus-daemon is not installed (package dbus-daemon)";
        ASSERT_TRUE(bus_->WaitForText("\n")) << bus_->err;
        address_ = bus_->out.substr(0, bus_->out.find('\n'));
        ASSERT_EQ(address_.rfind("unix:", 0), 0u) << address_;
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + address_);
    }

    std::unique_ptr<ChildProcess> StartServer(const std::string& mode) {
        auto server = std::make_unique<ChildProcess>(HelperPath("qr_helper_notification_server"),
                                                     std::vector<std::string>{address_, mode});
        EXPECT_TRUE(server->WaitForLine("ready")) << server->out << server->err;
        return server;
    }

    void Store(const ScanKillDataSet& set) {
        Database database((home.path() / "programdata" / "Velmor Quietreaper" / "Quietreaper.sq3").string());
        struct : EventWriter {
            bool EventLogWriter(const std::string&) override { return true; }
        } rows;
        ASSERT_TRUE(SaveDataSet(database, rows, set, false).status);
    }

    // The scan's lines of a stop of name: killed once it runs, or (its file
    // marked after the first kill) its exec refused. Both count as a stop.
    static int StopsOf(const std::string& out, const std::string& name) {
        const auto lines = Lines(out);
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind("    Process " + name + " (Id: ", 0) == 0 ||
                   line.rfind("Process " + name + " Denied at Start", 0) == 0;
        }));
    }

    // Starts the helper under the listed name and waits for the scan to stop it.
    void StartAndSeeStopped(ChildProcess& scan, const std::string& path, const std::string& name) {
        const int before = StopsOf(scan.out, name);
        ChildProcess listed(path, {});
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Text the scan never prints: each wait reads what came in 200 ms.
        while (StopsOf(scan.out, name) == before && std::chrono::steady_clock::now() < end)
            scan.WaitForText("never printed", std::chrono::milliseconds(200));
        ASSERT_EQ(StopsOf(scan.out, name), before + 1) << scan.out << scan.err;
        // A refused exec leaves no child to wait for.
        if (listed.started()) EXPECT_TRUE(listed.WaitForExit().has_value());
    }

    ScratchFolder busFolder_;
    std::unique_ptr<ChildProcess> bus_;
    std::string address_;
};

TEST_F(ScanNotices, ThreeStopsWithinAMinuteAreOneNoticeAndTheCountFollowsInItsPlace) {
    auto server = StartServer("answer");
    const std::string name = "notice-sleeper-" + std::to_string(getpid());
    const std::string helper = CopyAs("qr_helper_sleeper", name);
    Store({"Noticed", 1, 0, {name}});

    ChildProcess scan(QR_PROGRAM_PATH, {"--scan", "Noticed"}, env);
    ASSERT_TRUE(scan.WaitForLine("Velmor Quietreaper Scan and Kill Start")) << scan.out << scan.err;
    for (int stop = 0; stop < 3; ++stop) StartAndSeeStopped(scan, helper, name);
    ASSERT_TRUE(server->WaitForText("\n")) << "no notice came";
    // Another call would come at once from the worker; a second's wait shows there is none.
    server->WaitForText("never printed", std::chrono::seconds(1));
    const auto first = NotifyCalls(server->out);
    ASSERT_EQ(first.size(), 1u) << server->out;
    EXPECT_EQ(first[0].application, "Velmor Quietreaper");
    EXPECT_EQ(first[0].replaces, "0");
    EXPECT_EQ(first[0].summary, "Velmor Quietreaper stopped " + name);
    EXPECT_EQ(first[0].body, "Stopped 1 time since scanning started");

    ASSERT_EQ(kill(scan.pid(), SIGTERM), 0);
    ASSERT_TRUE(Exited0(scan.WaitForExit())) << scan.out << scan.err;
    ASSERT_TRUE(server->WaitForText("\t3 times since", std::chrono::seconds(10)) ||
                server->WaitForText(" 3 times since", std::chrono::seconds(1)))
        << server->out;
    const auto calls = NotifyCalls(server->out);
    ASSERT_EQ(calls.size(), 2u) << server->out;
    EXPECT_EQ(calls[1].replaces, first[0].id) << "the count takes the first notice's place";
    EXPECT_EQ(calls[1].summary, "Velmor Quietreaper stopped " + name);
    EXPECT_EQ(calls[1].body, "Stopped 3 times since scanning started");
}

TEST_F(ScanNotices, AServiceThatNeverAnswersHoldsNothingAndTheSettingTurnsThemOff) {
    const std::string tag = std::to_string(getpid());
    const std::string name = "quiet-sleeper-" + tag;
    const std::string helper = CopyAs("qr_helper_sleeper", name);
    Store({"Quiet", 1, 0, {name}});
    {
        // A service that takes every call and answers none: the scan stops
        // the program twice and ends as always.
        auto silent = StartServer("silent");
        ChildProcess scan(QR_PROGRAM_PATH, {"--scan", "Quiet"}, env);
        ASSERT_TRUE(scan.WaitForLine("Velmor Quietreaper Scan and Kill Start")) << scan.out << scan.err;
        for (int stop = 0; stop < 2; ++stop) StartAndSeeStopped(scan, helper, name);
        ASSERT_EQ(kill(scan.pid(), SIGTERM), 0);
        ASSERT_TRUE(Exited0(scan.WaitForExit())) << scan.out << scan.err;
        EXPECT_EQ(Lines(scan.out).back(), "Velmor Quietreaper Scan and Kill End");
    }
    {
        // "NotifyOnScanKill" as 0 (REG_DWORD), in the key file's own text form.
        std::ofstream key(home.path() / "config" / "Velmor" / "Velmor Quietreaper" / "Parameters", std::ios::app);
        key << "4 NotifyOnScanKill=\\0\\0\\0\\0\n";
        ASSERT_TRUE(key.good());
    }
    auto server = StartServer("answer");
    ChildProcess scan(QR_PROGRAM_PATH, {"--scan", "Quiet"}, env);
    ASSERT_TRUE(scan.WaitForLine("Velmor Quietreaper Scan and Kill Start")) << scan.out << scan.err;
    StartAndSeeStopped(scan, helper, name);
    ASSERT_EQ(kill(scan.pid(), SIGTERM), 0);
    ASSERT_TRUE(Exited0(scan.WaitForExit())) << scan.out << scan.err;
    server->WaitForText("never printed", std::chrono::seconds(1));
    EXPECT_TRUE(NotifyCalls(server->out).empty()) << server->out;
}

}  // namespace
}  // namespace qr::test
