// The online client over the real transport, against a server that the test runs on 127.0.0.1.
#include <gtest/gtest.h>

#if ZEL_HAVE_HTTPLIB

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/ZelOnlineScore.h"
#include "platform/ZelHttpCurl.h"
#include "tests/core/OnlineFixture.h"
#include "tests/platform/LoopbackServer.h"

namespace zel {
namespace {

using testing::OnlineFixture;

// The plain text of a good answer. Its copy number 77 differs from the 42 that the fixture sets,
// so a test can tell whether the answer was read.
constexpr const char* kAnswer =
    "<HighestScores copy_number=\"77\">\r\n"
    "\t<Mode name=\"3\">\r\n"
    "\t\t<Player name=\"&#1040;&#1085;&#1085;&#1072;\" score=\"900\" id=\"3\" />\r\n"
    "\t</Mode>\r\n"
    "</HighestScores>\r\n";

// What the server does with a request. The test sets it before the exchange starts, and Answer
// looks it up for each request that arrives.
enum class TServerMood { Answer, Fail, Stall, Cut, SilentAfterHeaders, Drip, TooMuch };

// Runs the client against a live server in the same process. Answer is called on the server's side
// while the test waits in the client, so what both touch during an exchange is atomic.
class OnlineLoopback : public OnlineFixture {
protected:
    void SetUp() override {
        // Without a port there is no server to talk to, so the test ends here. The settings below
        // must be in place before Client builds the client from them.
        ASSERT_GT(Server.Port(), 0);
        Config.Scheme = "http";
        Config.Host = "127.0.0.1";
        Config.Port = static_cast<std::uint16_t>(Server.Port());
        Config.ConnectTimeoutMs = 1000;
        Config.ScoreWindowMs = 400;
        Config.ResendPauseMs = 100;
    }

    // Handlers that are still waiting or dripping see this and stop, so the server, destroyed
    // after TearDown, need not wait out their three seconds.
    void TearDown() override { Closing = true; }

    void Answer(const httplib::Request& Request, httplib::Response& Reply) {
        // Leaves before any reply is set. Seen is not called on this path, yet the stall tests
        // count and wait for the request, so Stall records it too.
        if (Mood == TServerMood::Stall) return Server.Stall(Request);
        Server.Seen(Request);
        // Scrambled with the client's own KeyStart, since the client can only read an answer made
        // with the same key.
        const std::string whole = ScrambleText(kAnswer, Config.KeyStart);
        switch (Mood.load()) {
            case TServerMood::Fail:
                Reply.status = 500;
                Reply.set_content("<html><body>Internal error</body></html>", "text/html");
                return;
            case TServerMood::Cut:
                // "200" and the headers of the whole answer, then a part of its body and the end.
                Reply.set_content_provider(whole.size(), "text/plain",
                                           [whole](std::size_t, std::size_t, httplib::DataSink& Sink) {
                                               // The headers have promised whole.size() bytes, so
                                               // ending after a third leaves the body visibly
                                               // short. The provider runs after Answer has
                                               // returned, which is why it holds its own copy of
                                               // the text.
                                               Sink.write(whole.data(), whole.size() / 3);
                                               return false;
                                           });
                return;
            case TServerMood::SilentAfterHeaders:
                Reply.set_content_provider(whole.size(), "text/plain",
                                           [this](std::size_t, std::size_t, httplib::DataSink&) {
                                               // Sends nothing while the client waits for the
                                               // promised body; the client's window is meant to run
                                               // out long before these three seconds do.
                                               Linger([] { return true; });
                                               return false;
                                           });
                return;
            case TServerMood::Drip:
                // One byte every 50 ms: the whole body would take far longer than the window.
                Reply.set_content_provider(
                    whole.size(), "text/plain",
                    [this, whole](std::size_t Offset, std::size_t, httplib::DataSink& Sink) {
                        // Data keeps arriving, so a timeout that restarts with each byte would
                        // never fire. In a window of 200 ms about four bytes get through. Offset
                        // moves on by what was written, one byte per call.
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                        return !Closing && Sink.write(whole.data() + Offset, 1);
                    });
                return;
            case TServerMood::TooMuch:
                // The filling alone is as long as the limit, so together with the answer the body
                // is over it, however long the answer is.
                Reply.set_content(whole + std::string(Config.MaxAnswerBytes, '0'), "text/plain");
                return;
            default:
                Reply.set_content(whole, "text/plain");
        }
    }

    // Waits while Go() holds, at most three seconds, ending early when the test ends.
    template <class Condition>
    void Linger(Condition&& Go) const {
        // A steady clock, so that setting the system time cannot stretch or shorten the wait.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!Closing && Go() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // These two are declared before Server, so they exist when its handlers start and outlive them
    // when it is destroyed.
    std::atomic<bool> Closing = false;
    std::atomic<TServerMood> Mood = TServerMood::Answer;
    testing::TLoopbackServer Server{[this](httplib::Server& Routes) {
        Routes.Post("/scores/zelmora.php", [this](const httplib::Request& Request, httplib::Response& Reply) {
            Answer(Request, Reply);
        });
    }};
    TCurlHttpTransport Curl;
};

TEST_F(OnlineLoopback, GoodAnswerFillsItsTable) {
    TOnlineScoreEx& client = Exchange(Client(Curl), {3}, "Month");
    EXPECT_TRUE(client.Sent);
    EXPECT_TRUE(client.Received);
    ASSERT_NE(client.Tables[14], nullptr);
    EXPECT_EQ(client.Tables[14]->FindTagDeep("Player")->FindAttribute("score")->Value(), "900");
    EXPECT_EQ(client.CopyNumber, 77);
    const std::vector<std::string> seen = Server.Requests();
    // One good answer ends the exchange, so nothing is sent a second time.
    ASSERT_EQ(seen.size(), 1u);
    const std::string head =
        std::string(settings::OnlineUserAgent) + "|application/x-www-form-urlencoded|dat=";
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test for a prefix.
    ASSERT_EQ(seen[0].rfind(head, 0), 0u);
    const std::string plain = UnscrambleText(seen[0].substr(head.size()), Config.KeyStart);
    EXPECT_EQ(plain.rfind("<HighestScores application=\"Quenlow\" sender_name=\"Anna\"", 0), 0u);
}

TEST_F(OnlineLoopback, ServerErrorIsNeverTaken) {
    Mood = TServerMood::Fail;
    TOnlineScoreEx& client = Exchange(Client(Curl), {3}, "Month");
    EXPECT_FALSE(client.Sent);
    EXPECT_FALSE(client.Received);
    EXPECT_EQ(client.Tables[14], nullptr);
    // The error page is not decoded, so the number from the options stays.
    EXPECT_EQ(client.CopyNumber, 42);
    EXPECT_GE(Server.Requests().size(), 1u);
}

// Only a whole 2xx answer marks the request sent: a cut body, silence after the headers, a drip
// past the window or too long an answer leave the entries for the next exchange, with or
// without an answer to read. Each exchange ends within its window and a second.
TEST_F(OnlineLoopback, OnlyAWholeAnswerMarksTheRequestSentAndReceived) {
    struct TCase {
        const char* What;
        TServerMood Mood;
        bool Taken;
    };
    const std::vector<TCase> cases{
        {"a whole answer", TServerMood::Answer, true},
        {"cut after 200", TServerMood::Cut, false},
        {"silent after the headers", TServerMood::SilentAfterHeaders, false},
        {"a drip past the window", TServerMood::Drip, false},
        {"too much", TServerMood::TooMuch, false},
    };
    // The small limit keeps the oversized answer short, and the short window keeps the failing
    // cases quick, since those run until it closes.
    Config.MaxAnswerBytes = 4096;
    Config.ScoreWindowMs = 200;
    for (const TCase& c : cases) {
        for (const bool read : {true, false}) {
            SCOPED_TRACE(std::string(c.What) + (read ? ", answer read" : ", send only"));
            Mood = c.Mood;
            // The options outlive each client, and an earlier round may have changed this number,
            // so it is put back before the next client is built.
            Shell.OptionsHolder().SetInteger("Copy_n", 42, -1);
            TOnlineScoreEx& client = Client(Curl);
            const auto start = std::chrono::steady_clock::now();
            client.Connection({3}, "Month", true, read);
            client.Wait();
            const auto took = std::chrono::steady_clock::now() - start;
            EXPECT_TRUE(client.Done);
            EXPECT_EQ(client.Sent, c.Taken);
            // Received says that a whole answer arrived, not that it was to be read: it is
            // expected in the send-only rounds too.
            EXPECT_EQ(client.Received, c.Taken);
            EXPECT_LT(took, std::chrono::milliseconds(Config.ScoreWindowMs + 1000));
            client.Terminate();
            client.DecodeXMLData();
            // The server's copy number comes only with a whole answer that was read.
            EXPECT_EQ(client.CopyNumber, c.Taken && read ? 77 : 42);
        }
    }
}

// No Terminate is called here: the window of 400 ms alone must end the exchange, with Done set
// although nothing came back.
TEST_F(OnlineLoopback, StallingServerEndsWithTheWindow) {
    Mood = TServerMood::Stall;
    TOnlineScoreEx& client = Client(Curl);
    client.Connection({3}, "Month", false, true);
    client.Wait();
    EXPECT_TRUE(client.Done);
    EXPECT_FALSE(client.Sent);
    EXPECT_FALSE(client.Received);
    EXPECT_GE(Server.Requests().size(), 1u);
}

TEST_F(OnlineLoopback, TerminateStopsAStalledExchange) {
    Mood = TServerMood::Stall;
    // Ten minutes, so that only Terminate can end this exchange within the test.
    Config.ScoreWindowMs = 600000;
    Config.ConnectTimeoutMs = 3000;
    TOnlineScoreEx& client = Client(Curl);
    client.Connection({3}, "Month", false, true);
    // Waits until the request has reached the server; otherwise Terminate might come before
    // anything was under way.
    ASSERT_TRUE(Server.WaitForRequest());
    EXPECT_TRUE(client.Busy);
    EXPECT_FALSE(client.Done);
    client.Terminate();
    EXPECT_FALSE(client.Busy);
    // Done stays false after Terminate, so a stopped exchange cannot be taken for a finished one.
    // Decoding afterwards is allowed and fills no table.
    EXPECT_FALSE(client.Done);
    EXPECT_FALSE(client.Sent);
    EXPECT_FALSE(client.Received);
    client.DecodeXMLData();
    EXPECT_EQ(client.Tables[14], nullptr);
}

}  // namespace
}  // namespace zel

#endif
