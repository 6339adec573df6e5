// The web page fetch beside the window thread, against a real HTTP server on
// 127.0.0.1: what reaches the extraction for each kind of answer, the time
// limit, and a newer fetch cancelling an older one so that the older answer
// is never delivered.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "details/site_pages.h"
#include "details/web_page_fetcher.h"
#include "details/web_urls.h"
#include "loopback_http_server.h"

namespace qr {
namespace {

using namespace std::chrono_literals;
using test::HttpAnswer;
using test::LoopbackHttpServer;
using test::ScriptedReply;
using test::ScopedEnvironment;

// Requests here go straight to 127.0.0.1 whatever proxy the machine sets.
class WebPageFetcherTest : public ::testing::Test {
private:
    ScopedEnvironment direct_{{{"no_proxy", "127.0.0.1"}, {"NO_PROXY", "127.0.0.1"}}};
};

struct Answer {
    std::uint64_t ticket;
    std::optional<std::string> page;
};

// The fetcher's answers as they arrive on its thread.
class Answers {
public:
    WebPageFetcher::Answered Sink() {
        return [this](std::uint64_t ticket, std::optional<std::string> page) {
            std::lock_guard lock(mutex_);
            answers_.push_back({ticket, std::move(page)});
            changed_.notify_all();
        };
    }
    // The first answer, waiting at most limit for it.
    std::optional<Answer> First(std::chrono::milliseconds limit = 30s) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, limit, [this] { return !answers_.empty(); })) return std::nullopt;
        return answers_.front();
    }
    std::size_t Count() {
        std::lock_guard lock(mutex_);
        return answers_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Answer> answers_;
};

std::string PathOf(const std::string& request) {
    const auto start = request.find(' ') + 1;
    return request.substr(start, request.find(' ', start) - start);
}

const std::string kSitePage =
    "<h3 class='description'>d</h3><hr/><p>What it is</p><h3 class='recommendation'>r</h3><hr/><p>Keep</p>"
    "<h3 class='details'>t</h3><hr/><p class='tech-info'>Size</p>";

// There the request ends at its time limit only, which these cases do not
// wait for.
constexpr const char* kNoCancelUnderWine = "wine's WinINet does not end a pending request when its handles are closed";

std::optional<std::string> FetchOnce(const std::string& url, std::chrono::milliseconds limit = kWebFetchLimit) {
    Answers answers;
    auto http = platform::MakeHttpClient();
    WebPageFetcher fetcher(*http, answers.Sink(), limit);
    const std::uint64_t ticket = fetcher.Fetch(url);
    const std::optional<Answer> answer = answers.First();
    EXPECT_TRUE(answer.has_value()) << "no answer for " << url;
    if (!answer) return std::nullopt;
    EXPECT_EQ(answer->ticket, ticket);
    return answer->page;
}

TEST_F(WebPageFetcherTest, AnswersOfTheSiteReachTheExtractionAsSent) {
    const std::string big = kSitePage.substr(0, kSitePage.find("<p class='tech-info'")) + std::string(70000, ' ') +
                            "<p class='tech-info'>Size</p>";
    const std::string unknown = "<html><li>Check the spelling of the address you typed</li></html>";
    LoopbackHttpServer server([&](const std::string& request) {
        const std::string path = PathOf(request);
        if (path == "/fileinfo/svchost-exe/") return ScriptedReply{HttpAnswer(200, "OK", kSitePage)};
        if (path == "/fileinfo/big-exe/") return ScriptedReply{HttpAnswer(200, "OK", big)};
        if (path == "/fileinfo/empty-exe/") return ScriptedReply{HttpAnswer(200, "OK", "")};
        return ScriptedReply{HttpAnswer(404, "Not Found", unknown)};
    });
    ASSERT_TRUE(server.listening());
    WebSites sites = DefaultWebSites();
    sites.fileInfoHost = "127.0.0.1:" + std::to_string(server.port());

    const auto full = FetchOnce(FileInfoPageUrl(sites, "svchost", "exe"));
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(*full, kSitePage);
    EXPECT_TRUE(ExtractSiteSections(*full, sites).has_value());

    // The site's page for an address it does not know is a page, which the
    // extraction turns down.
    const auto missing = FetchOnce(FileInfoPageUrl(sites, "nothing", "exe"));
    ASSERT_TRUE(missing.has_value());
    EXPECT_FALSE(ExtractSiteSections(*missing, sites).has_value());

    const auto cut = FetchOnce(FileInfoPageUrl(sites, "big", "exe"));
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->size(), kPageBufferBytes);
    EXPECT_FALSE(ExtractSiteSections(*cut, sites).has_value()) << "the marker lies past the cut";

    EXPECT_FALSE(FetchOnce(FileInfoPageUrl(sites, "empty", "exe")).has_value()) << "an empty answer is no page";
}

TEST_F(WebPageFetcherTest, AnEscapedNameReachesItsOwnPath) {
    LoopbackHttpServer server([](const std::string&) { return ScriptedReply{HttpAnswer(200, "OK", "x")}; });
    ASSERT_TRUE(server.listening());
    WebSites sites = DefaultWebSites();
    sites.fileInfoHost = "127.0.0.1:" + std::to_string(server.port());
    ASSERT_TRUE(FetchOnce(FileInfoPageUrl(sites, "my tool#1?%", "\xC3\xA9xe")).has_value());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(PathOf(server.requests()[0]), "/fileinfo/my%20tool%231%3F%25-%C3%A9xe/");
}

// The request line names what follows the host, query included, and "/"
// for an address that ends at the host.
TEST_F(WebPageFetcherTest, TheRequestLineCarriesThePathAndQueryAsGiven) {
    LoopbackHttpServer server([](const std::string&) { return ScriptedReply{HttpAnswer(200, "OK", "x")}; });
    ASSERT_TRUE(server.listening());
    const std::string host = "http://127.0.0.1:" + std::to_string(server.port());
    struct Case {
        std::string after;  // what the address has after the host
        std::string target;
    };
    for (const Case& c : {Case{"", "/"}, Case{"/", "/"}, Case{"/a/b.php?name=x%20y&n=2", "/a/b.php?name=x%20y&n=2"},
                          Case{"?q=1", "/?q=1"}}) {
        const std::size_t before = server.requests().size();
        ASSERT_TRUE(FetchOnce(host + c.after).has_value()) << c.after;
        ASSERT_EQ(server.requests().size(), before + 1) << c.after;
        EXPECT_EQ(PathOf(server.requests().back()), c.target) << c.after;
    }
}

TEST_F(WebPageFetcherTest, RefusedAndSilentServersGiveNoPage) {
    test::RefusingPort refusing;
    EXPECT_FALSE(FetchOnce("http://127.0.0.1:" + std::to_string(refusing.port()) + "/fileinfo/a-exe/").has_value());

    // Accepts and never answers: nothing once the limit has passed, and the
    // connection is given up.
    LoopbackHttpServer silent([](const std::string&) { return ScriptedReply{"", true}; });
    ASSERT_TRUE(silent.listening());
    EXPECT_FALSE(FetchOnce(silent.url("/fileinfo/a-exe/"), 500ms).has_value());
    EXPECT_TRUE(silent.waitForClientLeaving(1, 10s));
}

TEST_F(WebPageFetcherTest, ANewerFetchCancelsTheOlderOne) {
    if (test::RunsUnderWine()) GTEST_SKIP() << kNoCancelUnderWine;
    LoopbackHttpServer server([](const std::string& request) {
        if (PathOf(request) == "/fileinfo/slow-exe/") return ScriptedReply{"", true};
        return ScriptedReply{HttpAnswer(200, "OK", "fast page")};
    });
    ASSERT_TRUE(server.listening());
    Answers answers;
    auto http = platform::MakeHttpClient();
    {
        WebPageFetcher fetcher(*http, answers.Sink());
        fetcher.Fetch(server.url("/fileinfo/slow-exe/"));
        ASSERT_TRUE(server.waitForRequests(1, 10s));
        const std::uint64_t newer = fetcher.Fetch(server.url("/fileinfo/fast-exe/"));
        const std::optional<Answer> answer = answers.First();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->ticket, newer);
        EXPECT_EQ(answer->page, "fast page");
        // The older request was ended well before its 10 s limit.
        EXPECT_TRUE(server.waitForClientLeaving(1, 5s));

        // Cancel drops the fetch under way without an answer.
        fetcher.Fetch(server.url("/fileinfo/slow-exe/"));
        ASSERT_TRUE(server.waitForRequests(3, 10s));
        fetcher.Cancel();
        EXPECT_TRUE(server.waitForClientLeaving(2, 5s));
    }
    EXPECT_EQ(answers.Count(), 1u);
}

TEST_F(WebPageFetcherTest, DestroyingItEndsASilentFetchAtOnce) {
    if (test::RunsUnderWine()) GTEST_SKIP() << kNoCancelUnderWine;
    LoopbackHttpServer silent([](const std::string&) { return ScriptedReply{"", true}; });
    ASSERT_TRUE(silent.listening());
    Answers answers;
    auto http = platform::MakeHttpClient();
    {
        WebPageFetcher fetcher(*http, answers.Sink());
        fetcher.Fetch(silent.url("/fileinfo/a-exe/"));
        ASSERT_TRUE(silent.waitForRequests(1, 10s));
    }
    EXPECT_TRUE(silent.waitForClientLeaving(1, 5s));
    EXPECT_EQ(answers.Count(), 0u);
}

}  // namespace
}  // namespace qr
