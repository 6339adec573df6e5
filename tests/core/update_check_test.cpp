// The update check against a real HTTP server on 127.0.0.1: the check file's
// keys, the version comparison, the seven-day rule with its settings, the
// failures as their own result, and the start-up check that never waits.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "child_process.h"
#include "fake_platform.h"
#include "platform/http_client.h"
#include "settings/settings_store.h"
#include "loopback_http_server.h"
#include "update/check_file.h"
#include "update/internet_error.h"
#include "update/scheduled_update_check.h"
#include "update/update_check.h"
#include "update/update_dialog_texts.h"
#include "version.h"

namespace qr::test {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kNow = 1'800'000'000;

std::string CheckFile(int major, int minor) {
    return "MAJOR_VERSION:" + std::to_string(major) + ";\r\nMINOR_VERSION:" + std::to_string(minor) +
           ";\r\nDOWNLOAD_URL:http://www.velmor-software.example/quietreaper.php;\r\n";
}

// Requests here go straight to 127.0.0.1 whatever proxy the machine sets.
class NoProxy {
private:
    ScopedEnvironment direct_{{{"http_proxy", std::nullopt},
                               {"HTTP_PROXY", std::nullopt},
                               {"all_proxy", std::nullopt},
                               {"ALL_PROXY", std::nullopt}}};
};

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(platform.createSettingsKey(kSettingsKey).ok()); }

    std::optional<std::uint32_t> Stored(const char* name) const {
        std::uint32_t value = 0;
        if (!settings.ReadDword(name, value)) return std::nullopt;
        return value;
    }
    void Store(const char* name, std::uint32_t value) {
        EXPECT_TRUE(settings.WriteDword(name, value, platform::ValueKind::Number).ok()) << name;
    }

    std::string Host() const { return "127.0.0.1:" + std::to_string(server.port()); }
    CUpdateCheck MakeCheck(std::string host = {}) {
        return CUpdateCheck(settings, *http, host.empty() ? Host() : host, [this] { return now; });
    }
    void Run(CUpdateCheck& check, bool forced) {
        platform::CancelToken never;
        check.Check(forced, never);
    }

    NoProxy noProxy;
    FakePlatform platform;
    SettingsStore settings{platform};
    std::unique_ptr<platform::HttpClient> http = platform::MakeHttpClient();
    std::uint32_t now = kNow;
    std::string body = CheckFile(4, 3);
    LoopbackHttpServer server{[this](const std::string&) { return ScriptedReply{HttpAnswer(200, "OK", body)}; }};
};

TEST(CheckFileTest, KeysAreReadAsTheyStandInTheText) {
    struct Case {
        const char* text;
        int major, minor;
        const char* url;
    };
    const Case cases[] = {
        // any order, any text between the items
        {"junk\nDOWNLOAD_URL:http://a/b;\n\nMINOR_VERSION:7;xx MAJOR_VERSION:5;", 5, 7, "http://a/b"},
        // the first occurrence counts, and the value is not trimmed
        {"MAJOR_VERSION: 6;MAJOR_VERSION:9;DOWNLOAD_URL: http://a;", 6, -1, " http://a"},
        // a key with no ';' after it leaves its field; the ';' of an earlier item does not count
        {"MINOR_VERSION:2; MAJOR_VERSION:8", -1, 2, "None"},
        // keys are case-sensitive and need their colon
        {"major_version:3;MAJOR_VERSION 4;", -1, -1, "None"},
        // C-style numbers: a sign and the leading digits, no digits give 0
        {"MAJOR_VERSION:-2x;MINOR_VERSION:abc;", -2, 0, "None"},
        {"MAJOR_VERSION:\t+12 3;MINOR_VERSION:99999999999;", 12, 2147483647, "None"},
    };
    for (const Case& c : cases) {
        CheckFileValues values;
        values.webMajor = -1;
        values.webMinor = -1;
        ReadCheckFile(c.text, values);
        EXPECT_EQ(values.webMajor, c.major) << c.text;
        EXPECT_EQ(values.webMinor, c.minor) << c.text;
        EXPECT_EQ(values.downloadUrl, c.url) << c.text;
    }
}

TEST(CheckFileTest, EveryKeptKeyIsRead) {
    CheckFileValues values;
    EXPECT_TRUE(ReadCheckFile("MESSAGE:hello there;FILE_SIZE:120;INSTALLER_SIZE:3400;FILE_MD5:abc;"
                              "INSTALLER_MD5:def;MINOR_VERSION:1;",
                              values));
    EXPECT_EQ(values.message, "hello there");
    EXPECT_EQ(values.fileSize, 120);
    EXPECT_EQ(values.installerSize, 3400);
    EXPECT_EQ(values.fileMd5, "abc");
    EXPECT_EQ(values.installerMd5, "def");
    CheckFileValues none;
    EXPECT_FALSE(ReadCheckFile("DOWNLOAD_URL:http://a;", none)) << "no version in the file";
}

TEST(InternetErrorTest, ReasonsComeFromTheTableAndOthersAreEmpty) {
    EXPECT_EQ(FormatInternetError("Error Sending HTTP Request /x", 12029),
              "Error Sending HTTP Request /x - Error: 12029 - Reason: The attempt to connect to the server failed. \n");
    EXPECT_EQ(InternetErrorReason(5), "Access is denied.");
    EXPECT_EQ(InternetErrorReason(12045).back(), '\t');
    EXPECT_EQ(InternetErrorReason(12037),
              "SSL certificate date that was received from the server is bad.The certificate is expired.");
    for (int without : {7, 12000, 12035, 12051, 12058, 12109, 12113, 12139, 12149, 12173, 12175})
        EXPECT_EQ(InternetErrorReason(without), "") << without;
    for (int with : {12001, 12034, 12036, 12050, 12052, 12057, 12110, 12112, 12130, 12138, 12150, 12172, 12174})
        EXPECT_NE(InternetErrorReason(with), "") << with;
    EXPECT_EQ(FormatInternetError("M", 12173), "M - Error: 12173 - Reason:  \n");
}

TEST_F(UpdateCheckTest, TheWebVersionIsComparedWithTheCompiledOne) {
    ASSERT_TRUE(server.listening());
    struct Case {
        int major, minor;
        UpdateStatus expected;
    };
    for (const Case& c : {Case{4, 4, UpdateStatus::NewVersionAvailable}, Case{4, 3, UpdateStatus::UpToDate},
                          Case{5, 0, UpdateStatus::NewVersionAvailable}, Case{3, 9, UpdateStatus::UpToDate},
                          Case{4, 2, UpdateStatus::UpToDate}}) {
        body = CheckFile(c.major, c.minor);
        CUpdateCheck check = MakeCheck();
        Run(check, true);
        EXPECT_EQ(check.status(), c.expected) << c.major << "." << c.minor;
        EXPECT_EQ(check.localMajor(), 4);
        EXPECT_EQ(check.localMinor(), 3);
        EXPECT_EQ(check.web().downloadUrl, "http://www.velmor-software.example/quietreaper.php");
    }
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.rfind("GET /version/version_check_quietreaper.pvc ", 0), 0u) << request;
    EXPECT_NE(request.find("User-Agent: Velmor_Check\r\n"), std::string::npos) << request;
}

TEST_F(UpdateCheckTest, TheSevenDayRuleUsesASigned32BitDifference) {
    struct Case {
        std::uint32_t last;
        bool runs;
    };
    const Case cases[] = {
        {kNow - 604799, false},
        {kNow - 604800, true},
        {kNow + 100, false},  // a stored time in the future waits too
        {0, true},
        // more than 2^31 seconds back the difference turns negative: waits
        {kNow - 0x80000000u, false},
    };
    for (const Case& c : cases) {
        Store(kLastCheckTimeSetting, c.last);
        const std::size_t before = server.requests().size();
        CUpdateCheck check = MakeCheck();
        Run(check, false);
        EXPECT_EQ(server.requests().size(), before + (c.runs ? 1 : 0)) << c.last;
        EXPECT_EQ(check.status(), c.runs ? UpdateStatus::UpToDate : UpdateStatus::NotChecked) << c.last;
        EXPECT_EQ(Stored(kLastCheckTimeSetting), c.runs ? kNow : c.last) << c.last;
    }
}

TEST_F(UpdateCheckTest, SwitchedOffChecksAreSkippedUnlessForced) {
    Store(kNoUpdateCheckSetting, 1);
    CUpdateCheck check = MakeCheck();
    Run(check, false);
    EXPECT_EQ(check.status(), UpdateStatus::NotChecked);
    EXPECT_EQ(Stored(kLastCheckTimeSetting), std::nullopt);
    EXPECT_TRUE(server.requests().empty());

    Store(kLastCheckTimeSetting, kNow - 10);
    Run(check, true);  // a forced check ignores both values
    EXPECT_EQ(check.status(), UpdateStatus::UpToDate);
    EXPECT_EQ(Stored(kLastCheckTimeSetting), kNow);
    EXPECT_EQ(server.requests().size(), 1u);

    // Missing values count as 0: a first start checks.
    FakePlatform fresh;
    ASSERT_TRUE(fresh.createSettingsKey(kSettingsKey).ok());
    SettingsStore freshSettings(fresh);
    CUpdateCheck first(freshSettings, *http, Host(), [this] { return now; });
    Run(first, false);
    EXPECT_EQ(first.status(), UpdateStatus::UpToDate);
}

TEST_F(UpdateCheckTest, AFailedRequestIsItsOwnResultAndStoresNoCheckTime) {
    RefusingPort refusing;
    const std::string unresolvable = std::string(70, 'q') + ".invalid";
    struct Case {
        std::string host;
        int code;
    };
    for (const Case& c : {Case{"127.0.0.1:" + std::to_string(refusing.port()), 12029}, Case{unresolvable, 12007}}) {
        CUpdateCheck check = MakeCheck(c.host);
        Run(check, false);
        EXPECT_EQ(check.status(), UpdateStatus::CheckFailed) << c.host;
        EXPECT_EQ(check.errorText(),
                  FormatInternetError("Error Sending HTTP Request /version/version_check_quietreaper.pvc", c.code))
            << c.host;
        EXPECT_EQ(Stored(kLastCheckTimeSetting), std::nullopt) << "the next start checks again";
    }
}

TEST_F(UpdateCheckTest, AnAnswerWithoutAVersionFailsButCountsAsAReachedServer) {
    body = CheckFile(4, 4);
    CUpdateCheck check = MakeCheck();
    Run(check, true);
    ASSERT_EQ(check.status(), UpdateStatus::NewVersionAvailable);

    now += 5;
    body = "DOWNLOAD_URL:http://elsewhere.example/;MESSAGE:no version here;";
    Run(check, true);
    EXPECT_EQ(check.status(), UpdateStatus::CheckFailed);
    EXPECT_EQ(check.web().webMinor, 4) << "the earlier values stay";
    EXPECT_EQ(check.web().downloadUrl, "http://www.velmor-software.example/quietreaper.php");
    EXPECT_EQ(Stored(kLastCheckTimeSetting), now);
}

TEST_F(UpdateCheckTest, AnErrorStatusFromTheServerIsAFailedCheck) {
    LoopbackHttpServer missing([](const std::string&) {
        return ScriptedReply{HttpAnswer(404, "Not Found", "MAJOR_VERSION:9;MINOR_VERSION:9;")};
    });
    CUpdateCheck check = MakeCheck("127.0.0.1:" + std::to_string(missing.port()));
    Run(check, true);
    EXPECT_EQ(check.status(), UpdateStatus::CheckFailed);
    EXPECT_NE(check.errorText().find("404"), std::string::npos) << check.errorText();
    EXPECT_EQ(check.web().webMajor, 0);
}

TEST_F(UpdateCheckTest, ASilentServerEndsInATimeOutAfterTheLimit) {
    LoopbackHttpServer silent([](const std::string&) { return ScriptedReply{"", true}; });
    CUpdateCheck check = MakeCheck("127.0.0.1:" + std::to_string(silent.port()));
    Run(check, true);
    EXPECT_EQ(check.status(), UpdateStatus::CheckFailed);
    EXPECT_NE(check.errorText().find("Error: 12002 - Reason: The request has timed out."), std::string::npos)
        << check.errorText();
    EXPECT_EQ(Stored(kLastCheckTimeSetting), std::nullopt);
}

// The window thread's queue, stood in for by the test's own thread.
class PostedCalls {
public:
    void Post(std::function<void()> call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        changed_.notify_all();
    }
    bool RunNext(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, limit, [&] { return !calls_.empty(); })) return false;
        auto call = std::move(calls_.front());
        calls_.pop_front();
        lock.unlock();
        call();
        return true;
    }
    std::size_t pending() {
        std::lock_guard lock(mutex_);
        return calls_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> calls_;
};

TEST_F(UpdateCheckTest, TheStartUpCheckReportsANewVersionOnTheCallersThread) {
    for (const auto& [major, minor, shows] : {std::tuple{4, 4, true}, std::tuple{4, 3, false}}) {
        ASSERT_TRUE(settings.WriteDword(kLastCheckTimeSetting, 0, platform::ValueKind::Number).ok());
        body = CheckFile(major, minor);
        PostedCalls posted;
        int shown = 0;
        ScheduledUpdateCheck scheduled(settings, platform, *http, Host(), [&](auto call) { posted.Post(std::move(call)); },
                                       [this] { return now; });
        scheduled.Start([&] { ++shown; });
        EXPECT_TRUE(scheduled.running());
        ASSERT_TRUE(posted.RunNext(20s));
        EXPECT_FALSE(scheduled.running());
        EXPECT_EQ(shown, shows ? 1 : 0) << major << "." << minor;
        EXPECT_EQ(Stored(kLastCheckTimeSetting), kNow);
    }
}

TEST_F(UpdateCheckTest, StartUpNeverWaitsForASilentServer) {
    LoopbackHttpServer silent([](const std::string&) { return ScriptedReply{"", true}; });
    PostedCalls posted;
    {
        ScheduledUpdateCheck scheduled(settings, platform, *http, "127.0.0.1:" + std::to_string(silent.port()),
                                       [&](auto call) { posted.Post(std::move(call)); }, [this] { return now; });
        scheduled.Start([] { FAIL() << "no new version was published"; });
        // Start has returned while the server still holds the request.
        ASSERT_TRUE(silent.waitForRequests(1, 20s));
        EXPECT_TRUE(scheduled.running());
        EXPECT_EQ(posted.pending(), 0u);
    }
    // Ending the program cancels the request at once.
    EXPECT_TRUE(silent.waitForClientLeaving(1, 20s));
    EXPECT_EQ(Stored(kLastCheckTimeSetting), std::nullopt);
}

TEST_F(UpdateCheckTest, TheDialogBoxSettingIsStored) {
    ScheduledUpdateCheck scheduled(settings, platform, *http, Host(), [](auto call) { call(); });
    EXPECT_TRUE(scheduled.StoreNoUpdateCheck(true).ok());
    EXPECT_EQ(Stored(kNoUpdateCheckSetting), 1u);
    EXPECT_TRUE(scheduled.StoreNoUpdateCheck(false).ok());
    EXPECT_EQ(Stored(kNoUpdateCheckSetting), 0u);
}

TEST_F(UpdateCheckTest, TheDialogTextsForEachResult) {
    body = CheckFile(4, 4);
    CUpdateCheck check = MakeCheck();
    Run(check, true);
    UpdateDialogTexts texts = MakeUpdateDialogTexts(check);
    EXPECT_EQ(texts.localVersion, QR_VERSION_TEXT);
    EXPECT_EQ(texts.webVersion, "4.4");
    EXPECT_EQ(texts.statusSentence, kNewVersionSentence);
    EXPECT_EQ(texts.link, "http://www.velmor-software.example/quietreaper.php");
    EXPECT_TRUE(texts.linkIsWebLink);

    body = CheckFile(4, 3);
    Run(check, true);
    EXPECT_EQ(MakeUpdateDialogTexts(check).statusSentence, kUpToDateSentence);

    body = "MAJOR_VERSION:0;MINOR_VERSION:0;";
    Run(check, true);
    texts = MakeUpdateDialogTexts(check);
    EXPECT_EQ(texts.webVersion, "Unknown");
    EXPECT_EQ(texts.statusSentence, " ");

    RefusingPort refusing;
    CUpdateCheck failed = MakeCheck("127.0.0.1:" + std::to_string(refusing.port()));
    Run(failed, true);
    texts = MakeUpdateDialogTexts(failed);
    EXPECT_EQ(texts.webVersion, "Unknown");
    EXPECT_EQ(texts.link, "None");
    EXPECT_FALSE(texts.linkIsWebLink);
    EXPECT_EQ(texts.statusSentence, std::string(kCheckFailedSentence) +
                                        "Error Sending HTTP Request /version/version_check_quietreaper.pvc - Error: "
                                        "12029 - Reason: The attempt to connect to the server failed.");
}

TEST(UpdateDialogTextsTest, OnlyHttpAndHttpsAddressesAreLinks) {
    struct Case {
        const char* address;
        bool link;
    };
    for (const Case& c : {Case{"http://a.example/x", true}, Case{"HTTPS://a.example", true},
                          Case{"https://a.example/p?q=1", true}, Case{"None", false}, Case{"file:///etc/passwd", false},
                          Case{"javascript:alert(1)", false}, Case{" http://a.example", false},
                          Case{"http://", false}, Case{"http:///path", false}, Case{"http://a.example/x y", false},
                          Case{"http://a.example/\n", false}, Case{"ftp://a.example", false}})
        EXPECT_EQ(IsWebLink(c.address), c.link) << c.address;
}

}  // namespace
}  // namespace qr::test
