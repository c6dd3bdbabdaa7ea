// The online client over the real transport, against a server that the test runs on 127.0.0.1.
#include <gtest/gtest.h>

#if ZEL_HAVE_HTTPLIB

#include <atomic>
#include <string>
#include <vector>

#include "core/ZelOnlineScore.h"
#include "platform/ZelHttpCurl.h"
#include "tests/core/OnlineFixture.h"
#include "tests/platform/LoopbackServer.h"

namespace zel {
namespace {

using testing::OnlineFixture;

constexpr const char* kAnswer =
    "<HighestScores copy_number=\"77\">\r\n"
    "\t<Mode name=\"3\">\r\n"
    "\t\t<Player name=\"&#1040;&#1085;&#1085;&#1072;\" score=\"900\" id=\"3\" />\r\n"
    "\t</Mode>\r\n"
    "</HighestScores>\r\n";

enum class TServerMood { Answer, Fail, Stall };

class OnlineLoopback : public OnlineFixture {
protected:
    void SetUp() override {
        ASSERT_GT(Server.Port(), 0);
        Config.Scheme = "http";
        Config.Host = "127.0.0.1";
        Config.Port = static_cast<std::uint16_t>(Server.Port());
        Config.ConnectTimeoutMs = 1000;
        Config.ScoreWindowMs = 400;
        Config.ResendPauseMs = 100;
    }

    void Answer(const httplib::Request& Request, httplib::Response& Reply) {
        if (Mood == TServerMood::Stall) return Server.Stall(Request);
        Server.Seen(Request);
        if (Mood == TServerMood::Fail) {
            Reply.status = 500;
            Reply.set_content("<html><body>Internal error</body></html>", "text/html");
            return;
        }
        Reply.set_content(ScrambleText(kAnswer, Config.KeyStart), "text/plain");
    }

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
    ASSERT_EQ(seen.size(), 1u);
    const std::string head =
        std::string(settings::OnlineUserAgent) + "|application/x-www-form-urlencoded|dat=";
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
    EXPECT_EQ(client.CopyNumber, 42);
    EXPECT_GE(Server.Requests().size(), 1u);
}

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
    Config.ScoreWindowMs = 600000;
    Config.ConnectTimeoutMs = 3000;
    TOnlineScoreEx& client = Client(Curl);
    client.Connection({3}, "Month", false, true);
    ASSERT_TRUE(Server.WaitForRequest());
    EXPECT_TRUE(client.Busy);
    EXPECT_FALSE(client.Done);
    client.Terminate();
    EXPECT_FALSE(client.Busy);
    EXPECT_FALSE(client.Done);
    EXPECT_FALSE(client.Sent);
    EXPECT_FALSE(client.Received);
    client.DecodeXMLData();
    EXPECT_EQ(client.Tables[14], nullptr);
}

}  // namespace
}  // namespace zel

#endif
