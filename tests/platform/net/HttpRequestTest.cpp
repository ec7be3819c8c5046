/*
 * Runs HTTP requests against small servers started by the tests themselves. Get hands back a
 * request object, WaitDone polls it, and status, body and error are read once it reports that it
 * is done. Failures come in two kinds: a network error, and an HTTP error that keeps the status
 * and body the server sent. Two tests use a server that gives no answer, to see the time-out and
 * the destructor at work.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/net/HttpRequest.h"
#include "tests/support/HttpTestServer.h"

namespace {

using Engine::Net::HttpOptions;
using Engine::Net::HttpRequest;
using TestSupport::HttpReply;
using TestSupport::HttpTestServer;

// Polls as a frame loop would, with a bound so that a hung request fails the test instead of
// hanging it.
bool WaitDone(const HttpRequest& request, double seconds = 15.0) {
    // The steady clock is not moved by changes to the system time, so the bound holds its length.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!request.isDone()) {
        // The time is looked at after isDone, so a request that has finished counts as done even
        // when the bound has passed.
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

HttpReply Route(const std::string& path) {
    if (path == "/ok") return {200, R"({"a":"b"})"};
    if (path == "/fail") return {500, "broken"};
    if (path == "/missing") return {404, "no"};
    // One byte past 65536, against exactly 65536 in the next route: together they pin the limit as
    // inclusive.
    if (path == "/big") return {200, std::string(64 * 1024 + 1, 'x')};
    if (path == "/exact") return {200, std::string(64 * 1024, 'y')};
    return {200, ""};
}

TEST(HttpRequest, AnswersOfALocalServer) {
    HttpTestServer server(Route);
    struct Case {
        const char* path;
        bool networkError;
        bool httpError;
        long status;
        std::size_t bodySize;
        const char* error;
    };
    // The HTTP error rows keep what the server sent: "broken" is 6 bytes with status 500. The
    // oversized answer is a network error and loses both, so its row expects status 0 and size 0
    // although the server replied 200.
    const Case cases[] = {
        {"/ok", false, false, 200, 9, ""},
        {"/fail", false, true, 500, 6, "HTTP 500"},
        {"/missing", false, true, 404, 2, "HTTP 404"},
        {"/exact", false, false, 200, 64 * 1024, ""},
        {"/big", true, false, 0, 0, "response body over 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = HttpRequest::Get(server.Url(c.path));
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_EQ(request->isNetworkError(), c.networkError);
        EXPECT_EQ(request->isHttpError(), c.httpError);
        EXPECT_EQ(request->succeeded(), !c.networkError && !c.httpError);
        EXPECT_EQ(request->status(), c.status);
        EXPECT_EQ(request->body().size(), c.bodySize);
        EXPECT_EQ(request->error(), c.error);
    }
    auto ok = HttpRequest::Get(server.Url("/ok"));
    ASSERT_TRUE(WaitDone(*ok));
    EXPECT_EQ(ok->body(), R"({"a":"b"})");
}

TEST(HttpRequest, RefusesOtherSchemesWithoutTouchingTheNetwork) {
    HttpTestServer server(Route);
    const std::string port = std::to_string(server.Port());
    // Each element is a std::string, because the loop deduces one element type from the braces; a
    // bare literal among them would not compile.
    for (const std::string& url : {"ftp://127.0.0.1:" + port + "/ok", std::string("file:///etc/hostname"),
                                  "127.0.0.1:" + port + "/ok", std::string("http://"), std::string("")}) {
        SCOPED_TRACE(url);
        auto request = HttpRequest::Get(url);
        ASSERT_TRUE(request->isDone());  // decided inside the call
        EXPECT_TRUE(request->isNetworkError());
        EXPECT_EQ(request->error(), "unsupported address");
        EXPECT_TRUE(request->body().empty());
    }
    // Two of the addresses carry this server's own port, so a request that slipped through would
    // be counted.
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_TRUE(HttpRequest::IsSupportedAddress("HTTPS://example.invalid/"));
}

TEST(HttpRequest, DoesNotFollowRedirects) {
    int targetHits = 0;
    // The target is declared first because the other server's handler refers to it: locals are
    // destroyed in reverse order, so it outlives that handler.
    HttpTestServer target([&](const std::string&) {
        ++targetHits;
        return HttpReply{200, "followed"};
    });
    HttpTestServer server([&](const std::string&) { return HttpReply{302, "moved", "text/plain", target.Url("/")}; });
    auto request = HttpRequest::Get(server.Url("/away"));
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->status(), 302);
    // A 302 is handed over as a plain answer with its own body; it counts as neither kind of
    // error.
    EXPECT_FALSE(request->isHttpError());
    EXPECT_EQ(request->body(), "moved");
    EXPECT_EQ(targetHits, 0);
}

TEST(HttpRequest, AClosedPortIsANetworkError) {
    int port = 0;
    {
        // Opening a server and closing it again gives a port number that nothing should be
        // listening on when the request is made.
        HttpTestServer gone;
        port = gone.Port();
    }
    auto request = HttpRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/ok");
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(request->status(), 0);
}

TEST(HttpRequest, AServerThatNeverAnswersEndsByTheTotalTimeOut) {
    TestSupport::SilentServer silent;
    HttpOptions options;
    options.totalTimeout = 0.3;
    const auto start = std::chrono::steady_clock::now();
    auto request = HttpRequest::Get(silent.Url("/"), options);
    ASSERT_TRUE(WaitDone(*request, 5.0));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The lower bound shows that the request really waited and did not fail at once; 0.25 leaves
    // some slack below the 0.3 that was set.
    EXPECT_GE(took, 0.25);
    EXPECT_TRUE(request->isNetworkError());
    // Leaving out the first letter accepts both "Timed out" and "timed out".
    EXPECT_NE(request->error().find("imed out"), std::string::npos) << request->error();
}

TEST(HttpRequest, DestroyingAPendingRequestStopsItsWorker) {
    TestSupport::SilentServer silent;
    const auto start = std::chrono::steady_clock::now();
    {
        // The request dies at the end of this block, while the server is still there. The short
        // sleep gives it time to get under way first.
        auto request = HttpRequest::Get(silent.Url("/"));  // default 10 s time-out
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(request->isDone());
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Well under the 10 s time-out, so the destructor can't have sat waiting for it.
    EXPECT_LT(took, 5.0);
}

}  // namespace
