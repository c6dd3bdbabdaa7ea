// The real HTTP transport against a server that the test runs on 127.0.0.1.
#include <gtest/gtest.h>

#if ZEL_HAVE_HTTPLIB

#include <atomic>
#include <string>
#include <thread>

#include "platform/ZelHttpCurl.h"
#include "tests/platform/LoopbackServer.h"

namespace zel {
namespace {

using testing::TLoopbackServer;

constexpr const char* kAgent = "Probe/1.0";

// Each test gets its own server and transport, so the requests recorded by one test do not show up
// in another's counts.
class HttpCurl : public ::testing::Test {
protected:
    // The short time-outs bound tests that expect a failure; tests about waiting set their own
    // TotalTimeoutMs.
    THttpRequest Request(const std::string& Path, std::string Body = "dat=00") const {
        THttpRequest request;
        request.Url = Server.Url(Path);
        request.UserAgent = kAgent;
        request.ContentType = "application/x-www-form-urlencoded";
        request.Body = std::move(Body);
        request.ConnectTimeoutMs = 1000;
        request.TotalTimeoutMs = 2000;
        return request;
    }

    THttpAnswer Post(const THttpRequest& Request) { return Curl.Post(Request, NoCancel); }

    // The handlers refer to Server from within its own initializer. This works because they run
    // only when a request arrives, not while the routes are being registered.
    TLoopbackServer Server{[this](httplib::Server& Routes) {
        Routes.Post("/ok", [this](const httplib::Request& In, httplib::Response& Out) {
            Server.Seen(In);
            // Echoes at most 8 bytes of the body, which shows that it arrived without sending a
            // long one back.
            Out.set_content("answer:" + In.body.substr(0, 8), "text/plain");
        });
        Routes.Post("/missing", [this](const httplib::Request& In, httplib::Response& Out) {
            Server.Seen(In);
            Out.status = 404;
            Out.set_content("not here", "text/plain");
        });
        // Promises 100 bytes, sends 10 and closes the connection.
        Routes.Post("/cut", [](const httplib::Request&, httplib::Response& Out) {
            Out.set_content_provider(100, "text/plain",
                                     [](std::size_t, std::size_t, httplib::DataSink& Sink) {
                                         Sink.write("0123456789", 10);
                                         // Returning false makes the server give up the answer, so
                                         // the promised length is never reached.
                                         return false;
                                     });
        });
        Routes.Post("/stall", [this](const httplib::Request& In, httplib::Response&) { Server.Stall(In); });
    }};
    TCurlHttpTransport Curl;
    std::atomic<bool> NoCancel{false};
};

TEST_F(HttpCurl, StatusBodyAndHeaders) {
    ASSERT_GT(Server.Port(), 0);
    // A body over 1024 bytes, where libcurl would otherwise ask for an interim answer first.
    const std::string body = "dat=" + std::string(4000, 'A');
    const THttpAnswer ok = Post(Request("/ok", body));
    EXPECT_EQ(ok.Status, 200);
    EXPECT_TRUE(ok.Complete);
    EXPECT_TRUE(ok.Accepted());
    EXPECT_EQ(ok.Body, "answer:dat=AAAA");
    ASSERT_EQ(Server.Requests().size(), 1u);
    // The recorded form is user agent, content type and body joined by bars. Comparing all of it
    // shows that the 4004-byte body arrived whole.
    EXPECT_EQ(Server.Requests()[0], std::string(kAgent) + "|application/x-www-form-urlencoded|" + body);

    const THttpAnswer missing = Post(Request("/missing"));
    EXPECT_EQ(missing.Status, 404);
    EXPECT_FALSE(missing.Accepted());
    // An error status still delivers its body; only Accepted() turns false.
    EXPECT_EQ(missing.Body, "not here");
}

TEST_F(HttpCurl, IncompleteAnswers) {
    ASSERT_GT(Server.Port(), 0);
    const THttpAnswer cut = Post(Request("/cut"));
    // The status came with the headers before the break, so a 200 alone does not mean a usable
    // answer; Complete must be checked too.
    EXPECT_EQ(cut.Status, 200);
    EXPECT_FALSE(cut.Complete);

    THttpRequest small = Request("/ok");
    // The answer would be "answer:dat=00", 7 + 6 = 13 bytes, three over this limit.
    small.MaxAnswerBytes = 10;
    const THttpAnswer tooLong = Post(small);
    EXPECT_FALSE(tooLong.Complete);
    EXPECT_LE(tooLong.Body.size(), 10u);

    // Port 1 on the loopback address: nothing listens there.
    THttpRequest nowhere = Request("/ok");
    nowhere.Url = "http://127.0.0.1:1/ok";
    const THttpAnswer refused = Post(nowhere);
    // Status 0 stands for no HTTP answer at all.
    EXPECT_EQ(refused.Status, 0);
    EXPECT_FALSE(refused.Complete);

    // The scheme is kept: "https" to a plain server fails its handshake instead of falling back.
    THttpRequest secure = Request("/ok");
    secure.Url = "https://127.0.0.1:" + std::to_string(Server.Port()) + "/ok";
    // Counted before the attempt, so that an unchanged count afterwards proves no plain request
    // was sent in its place.
    const std::size_t seen = Server.Requests().size();
    const THttpAnswer refusedTls = Post(secure);
    EXPECT_EQ(refusedTls.Status, 0);
    EXPECT_FALSE(refusedTls.Complete);
    EXPECT_EQ(Server.Requests().size(), seen);
}

TEST_F(HttpCurl, StallEndsWithTheTotalTimeOut) {
    ASSERT_GT(Server.Port(), 0);
    THttpRequest request = Request("/stall");
    request.TotalTimeoutMs = 200;
    const THttpAnswer answer = Post(request);
    EXPECT_EQ(answer.Status, 0);
    EXPECT_FALSE(answer.Complete);
    // The request did reach the server, so the time ran out while waiting for the answer and not
    // while connecting.
    EXPECT_EQ(Server.Requests().size(), 1u);
}

TEST_F(HttpCurl, CancelEndsAStall) {
    ASSERT_GT(Server.Port(), 0);
    THttpRequest request = Request("/stall");
    // Ten minutes, so that only the cancel can end the exchange within a reasonable test time.
    request.TotalTimeoutMs = 600000;
    std::atomic<bool> cancel{false};
    THttpAnswer answer;
    // A value the transport is not expected to give, so the 0 checked below must have come from
    // Post.
    answer.Status = -1;
    std::thread exchange([&] { answer = Curl.Post(request, cancel); });
    // Waits until the server has the request; otherwise the cancel could come before the exchange
    // had begun and the stall would go untested.
    ASSERT_TRUE(Server.WaitForRequest());
    cancel = true;
    // The other thread writes answer, so it may be read only after the join.
    exchange.join();
    EXPECT_EQ(answer.Status, 0);
    EXPECT_FALSE(answer.Complete);
}

}  // namespace
}  // namespace zel

#endif
