// The HTTP client against a real server on 127.0.0.1: answers passed through
// as they came, failures as their kinds, the time limit and cancellation from
// another thread. Nothing here leaves the loopback interface.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "loopback_http_server.h"
#include "platform/http_client.h"
#include "test_support.h"

namespace qr::platform {
namespace {

using namespace std::chrono_literals;
using test::HttpAnswer;
using test::LoopbackHttpServer;
using test::ScopedEnv;
using test::ScriptedReply;

// A name under .invalid whose first label is longer than the 63 bytes a DNS
// name may carry, so the resolver refuses it without asking a name server.
const std::string kUnresolvableHost = std::string(70, 'q') + ".invalid";

std::string pathOf(const std::string& request) {
    const auto start = request.find(' ') + 1;
    return request.substr(start, request.find(' ', start) - start);
}

// The header's value as the request carries it; empty when it has none.
std::string headerOf(const std::string& request, const std::string& name) {
    const auto at = request.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    const auto start = at + name.size() + 4;
    return request.substr(start, request.find("\r\n", start) - start);
}

class HttpClientTest : public ::testing::Test {
protected:
    // Requests here go straight to 127.0.0.1 whatever proxy the machine sets.
    ScopedEnv httpProxy{"http_proxy", std::nullopt};
    ScopedEnv allProxy{"all_proxy", std::nullopt};
    ScopedEnv allProxyUpper{"ALL_PROXY", std::nullopt};
    ScopedEnv noProxy{"no_proxy", std::nullopt};
    ScopedEnv noProxyUpper{"NO_PROXY", std::nullopt};

    HttpResult get(const std::string& url, std::chrono::milliseconds limit = 10s) {
        CancelToken never;
        return client->get(request(url, limit), never);
    }
    static HttpRequest request(const std::string& url, std::chrono::milliseconds limit) {
        HttpRequest request;
        request.url = url;
        request.userAgent = "Quietreaper";
        request.timeLimit = limit;
        return request;
    }

    std::unique_ptr<HttpClient> client = MakeHttpClient();
};

TEST_F(HttpClientTest, AnswersComeBackWithTheirStatusAndExactBody) {
    const std::string binary("MAJOR_VERSION:4;\0MINOR_VERSION:4;\r\n\xff", 36);
    LoopbackHttpServer server([&](const std::string& request) {
        const std::string path = pathOf(request);
        if (path == "/version") return ScriptedReply{HttpAnswer(200, "OK", binary)};
        if (path == "/moved") return ScriptedReply{HttpAnswer(302, "Found", "see elsewhere", "Location: /version\r\n")};
        return ScriptedReply{HttpAnswer(404, "Not Found", "<h1>no such page</h1>")};
    });
    ASSERT_TRUE(server.listening());
    struct Case {
        const char* path;
        int status;
        std::string body;
    };
    for (const Case& c : {Case{"/version", 200, binary}, Case{"/fileinfo/nothing-exe/", 404, "<h1>no such page</h1>"},
                          Case{"/moved", 200, binary}}) {
        HttpResult result = get(server.url(c.path));
        ASSERT_TRUE(result.ok()) << c.path << ": " << result.error().text;
        EXPECT_EQ(result.response().status, c.status) << c.path;
        EXPECT_EQ(result.response().body, c.body) << c.path;
        EXPECT_FALSE(result.response().truncated) << c.path;
    }
}

TEST_F(HttpClientTest, ABodyBeyondTheLimitIsCutThere) {
    std::string page(100000, 'p');
    for (std::size_t i = 0; i < page.size(); i += 1000) page[i] = static_cast<char>('a' + i / 1000 % 26);
    LoopbackHttpServer server([&](const std::string& request) {
        return ScriptedReply{HttpAnswer(200, "OK", pathOf(request) == "/big" ? page : page.substr(0, 64000))};
    });
    ASSERT_TRUE(server.listening());
    struct Case {
        const char* path;
        bool truncated;
    };
    for (const Case& c : {Case{"/big", true}, Case{"/exact", false}}) {
        HttpRequest limited = request(server.url(c.path), 10s);
        limited.maxBodyBytes = 64000;
        CancelToken never;
        HttpResult result = client->get(limited, never);
        ASSERT_TRUE(result.ok()) << c.path << ": " << result.error().text;
        EXPECT_EQ(result.response().status, 200);
        EXPECT_EQ(result.response().body, page.substr(0, 64000)) << c.path;
        EXPECT_EQ(result.response().truncated, c.truncated) << c.path;
    }
}

TEST_F(HttpClientTest, FailuresComeBackAsTheirKinds) {
    test::RefusingPort refusing;
    LoopbackHttpServer hangsUp([](const std::string&) { return ScriptedReply{}; });
    ASSERT_TRUE(hangsUp.listening());
    struct Case {
        std::string url;
        HttpErrorKind kind;
        int systemCode;  // -1: whatever the library reports
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(refusing.port()) + "/", HttpErrorKind::CannotConnect, ECONNREFUSED},
        {"http://" + kUnresolvableHost + "/version", HttpErrorKind::HostNotResolved, -1},
        {hangsUp.url("/closes-without-answer"), HttpErrorKind::Other, -1},
    };
    for (const Case& c : cases) {
        HttpResult result = get(c.url);
        ASSERT_FALSE(result.ok()) << c.url;
        EXPECT_EQ(result.error().kind, c.kind) << c.url << ": " << result.error().text;
        EXPECT_NE(result.error().code, 0) << c.url;
        EXPECT_FALSE(result.error().text.empty()) << c.url;
        if (c.systemCode >= 0) {
            EXPECT_EQ(result.error().systemCode, c.systemCode) << c.url;
        }
    }
}

TEST_F(HttpClientTest, OnlyHttpUrlsAreFetched) {
    LoopbackHttpServer server([](const std::string&) { return ScriptedReply{HttpAnswer(200, "OK", "served")}; });
    ASSERT_TRUE(server.listening());
    const std::string port = std::to_string(server.port());
    const std::vector<std::string> urls = {"file:///etc/passwd",           "https://127.0.0.1:" + port + "/",
                                           "ftp://127.0.0.1:" + port + "/", "gopher://127.0.0.1:" + port + "/",
                                           "127.0.0.1:" + port + "/",       "http://",
                                           ""};
    for (const std::string& url : urls) {
        HttpResult result = get(url);
        ASSERT_FALSE(result.ok()) << url;
        EXPECT_EQ(result.error().kind, HttpErrorKind::InvalidUrl) << url << ": " << result.error().text;
    }
    // A redirection does not lead anywhere else either.
    LoopbackHttpServer redirecting([](const std::string&) {
        return ScriptedReply{HttpAnswer(301, "Moved", "", "Location: file:///etc/passwd\r\n")};
    });
    ASSERT_TRUE(redirecting.listening());
    HttpResult redirected = get(redirecting.url("/"));
    ASSERT_FALSE(redirected.ok());
    EXPECT_EQ(redirected.error().kind, HttpErrorKind::Other) << redirected.error().text;
    EXPECT_EQ(server.connections(), 0u);
}

TEST_F(HttpClientTest, GoesThroughTheProxyTheEnvironmentNamesAndAsksForAFreshAnswer) {
    LoopbackHttpServer proxy([](const std::string&) { return ScriptedReply{HttpAnswer(200, "OK", "from the proxy")}; });
    ASSERT_TRUE(proxy.listening());
    ScopedEnv viaProxy("http_proxy", proxy.url(""));
    const std::string url = "http://" + kUnresolvableHost + "/version/version_check_quietreaper.pvc";
    HttpResult result = get(url);
    ASSERT_TRUE(result.ok()) << result.error().text;
    EXPECT_EQ(result.response().body, "from the proxy");
    ASSERT_EQ(proxy.requests().size(), 1u);
    const std::string sent = proxy.requests()[0];
    EXPECT_EQ(sent.substr(0, sent.find("\r\n")), "GET " + url + " HTTP/1.1");
    EXPECT_EQ(headerOf(sent, "User-Agent"), "Quietreaper");
    EXPECT_EQ(headerOf(sent, "Cache-Control"), "no-cache");
    EXPECT_EQ(headerOf(sent, "Pragma"), "no-cache");
}

TEST_F(HttpClientTest, AServerThatNeverAnswersIsLeftAtTheTimeLimit) {
    LoopbackHttpServer silent([](const std::string&) { return ScriptedReply{"", true}; });
    ASSERT_TRUE(silent.listening());
    HttpResult result = get(silent.url("/fileinfo/svchost-exe/"), 300ms);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, HttpErrorKind::TimedOut) << result.error().text;
    EXPECT_TRUE(silent.waitForClientLeaving(1, 10s)) << "the connection was left open";
}

// The server starts an answer it never finishes; only the cancellation can
// end the request before its long limit, so a request that does not react to
// it comes back as timed out instead.
TEST_F(HttpClientTest, CancellingFromAnotherThreadEndsASlowAnswer) {
    const std::string started = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nMAJOR_VER";
    LoopbackHttpServer slow([&](const std::string&) { return ScriptedReply{started, true}; });
    ASSERT_TRUE(slow.listening());
    CancelToken token;
    std::thread canceller([&] {
        slow.waitForRequests(1, 10s);
        token.cancel();
    });
    HttpResult result = client->get(request(slow.url("/version"), 60s), token);
    canceller.join();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, HttpErrorKind::Cancelled) << result.error().text;
    EXPECT_TRUE(slow.waitForClientLeaving(1, 10s)) << "the connection was left open";
}

TEST_F(HttpClientTest, ARequestWithAnAlreadyCancelledTokenNeverConnects) {
    LoopbackHttpServer server([](const std::string&) { return ScriptedReply{HttpAnswer(200, "OK", "served")}; });
    ASSERT_TRUE(server.listening());
    CancelToken token;
    token.cancel();
    HttpResult result = client->get(request(server.url("/"), 10s), token);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, HttpErrorKind::Cancelled);
    EXPECT_EQ(server.connections(), 0u);
}

// Two requests of one client on two threads: cancelling one leaves the other
// to finish with its answer.
TEST_F(HttpClientTest, ACancellationEndsOnlyItsOwnRequest) {
    LoopbackHttpServer server([](const std::string& request) {
        if (pathOf(request) == "/slow") return ScriptedReply{"", true};
        return ScriptedReply{HttpAnswer(200, "OK", "served")};
    });
    ASSERT_TRUE(server.listening());
    CancelToken slowToken;
    std::optional<HttpResult> slowResult;
    std::thread slowRequest([&] { slowResult = client->get(request(server.url("/slow"), 60s), slowToken); });
    const bool slowArrived = server.waitForRequests(1, 10s);
    HttpResult quick = get(server.url("/quick"));
    slowToken.cancel();
    slowRequest.join();
    ASSERT_TRUE(slowArrived);
    ASSERT_TRUE(quick.ok()) << quick.error().text;
    EXPECT_EQ(quick.response().body, "served");
    ASSERT_TRUE(slowResult.has_value());
    ASSERT_FALSE(slowResult->ok());
    EXPECT_EQ(slowResult->error().kind, HttpErrorKind::Cancelled);
}

}  // namespace
}  // namespace qr::platform
