#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/MemoryStream.h"
#include "core/ZelOnlineScore.h"
#include "platform/ZelFiles.h"
#include "tests/core/OnlineFixture.h"

namespace zel {
namespace {

using testing::OnlineFixture;
using Lines = std::vector<std::string>;

constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0b; Windows NT 5.0; .NET CLR 1.0.2914)";

// A local entry with the fields the request reads.
THighScore Entry(std::string Name, std::int32_t Score, std::int32_t Ultimate, std::string Message,
                 std::int32_t Id, bool Submit) {
    THighScore entry;
    entry.Name = std::move(Name);
    entry.Score = Score;
    entry.Ultimate = Ultimate;
    entry.Message = std::move(Message);
    entry.Id = Id;
    entry.Submit = Submit;
    return entry;
}

// Complete comes last here so that it can have a default, while THttpAnswer is filled in the order
// status, complete, body.
THttpAnswer Answer(int Status, std::string Body, bool Complete = true) {
    return {Status, Complete, std::move(Body)};
}

// The request as the server reads it: the body without "dat=", unscrambled.
std::string PlainRequest(const THttpRequest& Request, std::uint8_t KeyStart) {
    // rfind with position 0 can match only at the start, so this is a prefix test. It is EXPECT
    // because ASSERT cannot be used in a function that returns a value; a body shorter than four
    // characters then makes substr throw.
    EXPECT_EQ(Request.Body.rfind("dat=", 0), 0u);
    return UnscrambleText(Request.Body.substr(4), KeyStart);
}

// Builds requests and reads them back as the server would. SentRequest returns the plain text for
// byte-for-byte comparison, and FirstPlayerName parses such a text when only one attribute
// matters.
class OnlineRequest : public OnlineFixture {
protected:
    // Runs one exchange that reads no answer and returns the request the server got.
    std::string SentRequest(const TIntegers& Modes, const std::string& Extract, bool Players) {
        Http.Answers = {Answer(200, "")};
        // Earlier exchanges of the same test are still in the list, so the check below is for
        // exactly one more request and not for one in total.
        const std::size_t already = Http.Requests().size();
        TOnlineScoreEx& client = Client();
        client.Connection(Modes, Extract, Players, false);
        // The flags and Data are read only after Wait, when the exchange is over.
        client.Wait();
        EXPECT_TRUE(client.Done);
        EXPECT_TRUE(client.Sent);
        EXPECT_TRUE(client.Received);
        const auto requests = Http.Requests();
        EXPECT_EQ(requests.size(), already + 1);
        // EXPECT does not stop the function, and back() on an empty vector is undefined, so a
        // missing request must leave here.
        if (requests.empty()) return {};
        // Without an answer to read, Data is the request again, in plain text.
        const std::string plain = PlainRequest(requests.back(), Config.KeyStart);
        EXPECT_EQ(client.Data, plain);
        return plain;
    }

    // The "name" of the first Player of the first Mode in a request.
    static std::string FirstPlayerName(const std::string& Request) {
        // Parsing takes off one level of escaping: "&lt;small&gt;" in the request comes back as
        // "<small>", and "&amp;#195;" as "&#195;". The lengths checked by the budget test are
        // those of this parsed value. The stream has to be rewound first, because writing leaves
        // its position at the end.
        TZelParser doc;
        TMemoryStream bytes;
        bytes.Write(Request);
        bytes.SetPosition(0);
        doc.LoadFromStream(bytes);
        const TZelXMLTag* player = doc.FindTagDeep("Player");
        // A request without players gives a text that matches no expected name, so the test fails
        // with a readable message instead of following a null pointer.
        return player ? player->FindAttribute("name")->Value() : "(no player)";
    }
};

TEST_F(OnlineRequest, OneModeAndWeekWithoutPlayersByteForByte) {
    // The attribute modes is the number of modes asked for, not a mode: asking for mode 0 alone
    // gives modes="1" and a Mode named "0". Without players its length is 0 and the tag closes
    // itself.
    EXPECT_EQ(SentRequest({0}, "Week", false),
              "<HighestScores application=\"Quenlow\" sender_name=\"Anna\" sender_id=\"7\" modes=\"1\" "
              "extracts=\"Week\" birthmark=\"Real Eng 3\" copy_number=\"42\" betta_mark=\"0\">\r\n"
              "\t<Mode name=\"0\" length=\"0\" />\r\n"
              "</HighestScores>\r\n");
    const THttpRequest request = Http.Requests().at(0);
    EXPECT_EQ(request.Url, "http://scores.invalid:8080/scores/zelmora.php");
    EXPECT_EQ(request.ContentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(request.UserAgent, kUserAgent);
}

TEST_F(OnlineRequest, PlayersOfEachModeWithNamesMessagesAndProfileIds) {
    // UTF-8 bytes stay bytes: raw in sender_name, one reference per byte in the entries' names.
    Game.Player = {"Anna", "Ann\xC3\xA9 <i>A</i>", "Hi <b>all</b>", 7};
    // Four of these seven entries go out. An entry needs a mode that was asked for, the sender's
    // profile id 7 and no earlier submission. The id sent belongs to the entry's name and is not
    // the entry's own Id: Bo's entry holds 7 but goes out with 12, and a name without a profile
    // goes out with -1.
    Game.Scores = {
        Entry("Anna", 500, 0, "", 7, false),  // the player, in the mode shown: online name and comment
        Entry("Bo", 300, 0, "gg", 7, false),  // another name made on this profile
        Entry("Anna", 200, 0, "", 7, true),   // already submitted
        Entry("Cy", 100, 0, "", 8, false),    // another profile
        Entry("Anna", 400, 2, "", 7, false),  // not the mode shown: the entry's own name
        Entry("Zo\xC3\xAB", 50, 2, "<x>", 7, false),  // a message that strips to nothing; no such profile
        Entry("Bo", 90, 5, "", 7, false),             // a mode not asked for
    };
    // Markup is stripped from names and messages before "<small>" is put around the message. The
    // byte 0xC3 first becomes "&#195;" and the XML writer then escapes its "&", which gives
    // "&amp;#195;". An entry with no message gets no "<small>" pair, while the message "<x>",
    // which strips to nothing, still leaves an empty one.
    EXPECT_EQ(
        SentRequest({0, 2}, "all", true),
        "<HighestScores application=\"Quenlow\" sender_name=\"Ann\xC3\xA9 A&lt;small&gt;Hi "
        "all&lt;/small&gt;\" "
        "sender_id=\"7\" modes=\"2\" extracts=\"all\" birthmark=\"Real Eng 3\" copy_number=\"42\" "
        "betta_mark=\"0\">\r\n"
        "\t<Mode name=\"0\" length=\"2\">\r\n"
        "\t\t<Player name=\"Ann&amp;#195;&amp;#169; A&lt;small&gt;Hi all&lt;/small&gt;\" id=\"7\" "
        "score=\"500\" />\r\n"
        "\t\t<Player name=\"Bo&lt;small&gt;gg&lt;/small&gt;\" id=\"12\" score=\"300\" />\r\n"
        "\t</Mode>\r\n"
        "\t<Mode name=\"2\" length=\"2\">\r\n"
        "\t\t<Player name=\"Anna\" id=\"7\" score=\"400\" />\r\n"
        "\t\t<Player name=\"Zo&amp;#195;&amp;#171;&lt;small&gt;&lt;/small&gt;\" id=\"-1\" score=\"50\" />\r\n"
        "\t</Mode>\r\n"
        "</HighestScores>\r\n");
    // The exchange leaves the first mode asked for and the index of the period selected; "all" is
    // 3.
    EXPECT_EQ(Last().CurrentMode, 0);
    EXPECT_EQ(Last().CurrentPeriod, 3);
}

TEST_F(OnlineRequest, PeriodNamesInAnyCase) {
    // The indexes matter beyond this test: the table for an answer is found at mode * 4 + period.
    const std::vector<std::pair<std::string, int>> cases{{"DAY", 0}, {"week", 1}, {"Month", 2}, {"aLL", 3}};
    for (const auto& [extract, period] : cases) {
        SCOPED_TRACE(extract);
        Http.Answers = {Answer(200, "")};
        TOnlineScoreEx& client = Client();
        // The modes are deliberately not in ascending order: the current mode must be the first
        // one listed, 5, not the smallest.
        client.Connection({5, 1}, extract, false, false);
        client.Wait();
        EXPECT_TRUE(client.Sent);
        EXPECT_EQ(client.CurrentMode, 5);
        EXPECT_EQ(client.CurrentPeriod, period);
    }
}

// A player entry's "name": the name part kept whole, the message cut at 247 minus the name part
// with "<small>", never inside a reference, and "</small>" always at the end.
TEST_F(OnlineRequest, NameAndMessageWithinTheBudget) {
    // With this name the budget works out evenly: 10 characters and the 7 of "<small>" leave 247 -
    // 17 = 230 for the message, and the closing "</small>" adds 8, so the longest value is 255.
    const std::string n10(10, 'N');
    struct Case {
        const char* What;
        std::string Name;
        std::string Message;
        std::string Expected;
    };
    // Lengths are counted after bytes have become references. In the last case the two bytes of
    // the first letter take 12 characters, so the name part is 12 + 8 + 7 = 27 and 220 remain for
    // the message. In the case without room, 225 + 6 = 231 passes 230; the reference is dropped,
    // and so is the "mm" after it, although those two would still fit.
    const std::vector<Case> cases{
        {"short", "Bo", "gg", "Bo<small>gg</small>"},
        {"exactly at the limit", n10, std::string(230, 'm'),
         n10 + "<small>" + std::string(230, 'm') + "</small>"},
        {"message cut", n10, std::string(300, 'm'), n10 + "<small>" + std::string(230, 'm') + "</small>"},
        // 38 references of six characters fit: the 38th starts at 222, the next would start at 228.
        {"references never split", n10, std::string(100, '\xE9'),
         [] {
             // 38 references take 228 of the 230 characters; a 39th would need 234, so the last
             // two places stay empty.
             std::string value = std::string(10, 'N') + "<small>";
             for (int i = 0; i < 38; ++i) value += "&#233;";
             return value + "</small>";
         }()},
        {"no room for a reference", n10, std::string(225, 'm') + "\xE9" + "mm",
         n10 + "<small>" + std::string(225, 'm') + "</small>"},
        {"name part over the budget", std::string(260, 'N'), "hello",
         std::string(260, 'N') + "<small></small>"},
        {"name with references", "\xC3\xA9" + std::string(8, 'N'), std::string(300, 'm'),
         "&#195;&#169;" + std::string(8, 'N') + "<small>" + std::string(247 - 27, 'm') + "</small>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Game.Scores = {Entry(c.Name, 10, 0, c.Message, 7, false)};
        const std::string name = FirstPlayerName(SentRequest({0}, "Day", true));
        EXPECT_EQ(name, c.Expected);
        // A name part that is over the budget by itself is kept whole, so the limit of 255 cannot
        // hold for the name of 260 characters, whose value is 275 long.
        if (c.Name.size() + 7 <= 247) {
            EXPECT_LE(name.size(), 255u);
        }
    }
}

TEST_F(OnlineRequest, NewsRequestByteForByte) {
    struct Case {
        std::string Language;
        TIntegers Ids;
        std::string Expected;
    };
    // An empty language is sent as "ENG". The item ids are joined with single spaces, and without
    // ids the attribute n stays in the request with an empty value.
    const std::vector<Case> cases{
        {"", {4, 9}, "<Q G=\"Quenlow\" L=\"ENG\" r=\"5\" p=\"PC\" b=\"3\" k=\"ZM\" n=\"4 9\" />\r\n"},
        {"FRA", {}, "<Q G=\"Quenlow\" L=\"FRA\" r=\"5\" p=\"PC\" b=\"3\" k=\"ZM\" n=\"\" />\r\n"},
    };
    // This is the 5 that both expected texts carry as r.
    Config.EditionCode = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        Shell.Language = c.Language;
        Shell.NewsItemIds = c.Ids;
        Http.Answers = {Answer(200, "<N />")};
        TOnlineScoreEx& client = Client();
        // NewsMode has to be set before Connection, since it decides the form of the request and
        // its address. It also makes the empty mode list acceptable, which a score request
        // refuses.
        client.NewsMode = true;
        client.Connection({}, "", false, true);
        client.Wait();
        const THttpRequest request = Http.Requests().back();
        // The news request is scrambled just like a score request, although the news answer comes
        // back as plain text.
        EXPECT_EQ(PlainRequest(request, Config.KeyStart), c.Expected);
        EXPECT_EQ(request.Url, "http://scores.invalid:8080/scores/news.php");
    }
}

TEST(OnlineScramble, HexOfTheRollingKey) {
    struct Case {
        std::string Text;
        std::uint8_t Start;
        std::string Hex;
    };
    // The key goes up by one for each byte, whatever the text holds: three bytes 0xFF from key
    // 0x00 give FF ^ 00, FF ^ 01 and FF ^ 02, written "FFFEFD". The two zero bytes are built by
    // count because a string literal would end at the first of them.
    const std::vector<Case> cases{
        {"", 0x10, ""},
        {"AB", 0x10, "5153"},                  // 0x41 ^ 0x10, 0x42 ^ 0x11
        {std::string(2, '\0'), 0xFF, "FF00"},  // the key wraps from 0xFF to 0x00
        {"\xFF\xFF\xFF", 0x00, "FFFEFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScrambleText(c.Text, c.Start), c.Hex);
        EXPECT_EQ(UnscrambleText(c.Hex, c.Start), c.Text);
    }
    // Lower-case digits read the same; an odd last digit is ignored.
    EXPECT_EQ(UnscrambleText("5153f", 0x10), "AB");
    EXPECT_EQ(UnscrambleText("51535", 0x10), "AB");
    EXPECT_EQ(UnscrambleText("ff00", 0xFF), std::string(2, '\0'));
}

TEST(OnlineScramble, EveryByteRoundTripsAsTwoUpperCaseDigits) {
    std::string text;
    // The counter is an int because an 8-bit one could never reach 256 and end the loop.
    for (int b = 0; b < 256; ++b) text += static_cast<char>(b);
    // Doubled to 512 bytes, the text is long enough to carry the 8-bit key past 0xFF from any
    // start value.
    text += text;
    for (std::uint8_t start : {0x00, 0x5D, 0xFF}) {
        const std::string hex = ScrambleText(text, start);
        ASSERT_EQ(hex.size(), 2 * text.size());
        EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(UnscrambleText(hex, start), text);
    }
}

// Runs exchanges whose answers are read, with one client kept for the whole test. Tables filled by
// one exchange are therefore still there for the next, which is what the failure test needs.
class OnlineExchange : public OnlineFixture {
protected:
    // The copy number 77 differs from the 42 the client starts with, so taking it over is visible.
    // CurrentPlayer stands before Player so that a search for "Player" must match the whole tag
    // name.
    static constexpr const char* kAnswer =
        "<HighestScores copy_number=\"77\">\r\n"
        "\t<Mode name=\"3\">\r\n"
        "\t\t<CurrentPlayer score=\"5\" name=\"Anna\" />\r\n"
        "\t\t<Player name=\"&#1040;&#1085;&#1085;&#1072;\" score=\"900\" id=\"3\" />\r\n"
        "\t</Mode>\r\n"
        "</HighestScores>\r\n";

    std::string Scrambled(const std::string& Text) const { return ScrambleText(Text, Config.KeyStart); }

    // This overload hides the fixture's method of the same name, so the call must name the base
    // class.
    TOnlineScoreEx& Exchange(const TIntegers& Modes, const std::string& Extract) {
        return OnlineFixture::Exchange(*client_, Modes, Extract);
    }

    void SetUp() override {
        // Time is under the test's control before any exchange starts; the exact timeouts in the
        // resend test could not be compared otherwise.
        UseFakeClock(1000);
        client_ = &Client();
    }

    // The text of every table, empty where there is none.
    std::vector<std::string> TableTexts() const {
        // Gives one string per table in table order, so two results can be compared as snapshots
        // of the whole cache.
        std::vector<std::string> texts;
        for (const auto& table : client_->Tables) texts.push_back(table ? table->GetTag(0)->GetText(0) : "");
        return texts;
    }

    // Set anew by SetUp for each test and never deleted here.
    TOnlineScoreEx* client_ = nullptr;
};

TEST_F(OnlineExchange, ScoreAnswerFillsItsTableAndTheCopyNumber) {
    Http.Answers = {Answer(200, Scrambled(kAnswer))};
    TOnlineScoreEx& client = Exchange({3}, "Month");
    EXPECT_TRUE(client.Sent);
    EXPECT_TRUE(client.Received);
    // The request was formed before the answer arrived, so it still carries the old number 42; the
    // 77 checked below comes from the answer.
    EXPECT_NE(PlainRequest(Http.Requests().at(0), Config.KeyStart).find(" copy_number=\"42\" "),
              std::string::npos);
    // The 32 slots are 8 modes of 4 periods. Mode 3 and "Month", period 2, give 3 * 4 + 2 = 14,
    // and no other slot may be filled.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(client.Tables[i] != nullptr, i == 3 * 4 + 2) << "table " << i;
    const TZelXMLTag* player = client.Tables[14]->FindTagDeep("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->FindAttribute("name")->Value(), "&#1040;&#1085;&#1085;&#1072;");
    EXPECT_EQ(player->FindAttribute("score")->Value(), "900");
    EXPECT_EQ(client.Tables[14]->FindTagDeep("CurrentPlayer")->FindAttribute("score")->Value(), "5");
    EXPECT_EQ(client.CopyNumber, 77);
    EXPECT_EQ(Shell.OptionsHolder().GetInteger("Copy_n", -1), 77);
    EXPECT_EQ(Shell.SaveOptionsCalls, 1);
    EXPECT_TRUE(Log.Errors().empty());

    // This has to come after the reads above: it empties every slot, and player points into the
    // table in slot 14.
    client.FreeTables();
    EXPECT_EQ(TableTexts(), std::vector<std::string>(32));
}

TEST_F(OnlineExchange, FailedAnswersLeaveTheTablesAndOptionsAlone) {
    struct Case {
        const char* What;
        THttpAnswer Reply;
        bool Sent;
    };
    // In all four cases the request counts as not sent, even where the status is 200. The last
    // answer begins with a complete valid one and is made too long by 4,194,304 extra digits.
    const std::vector<Case> cases{
        {"server error", Answer(500, "<html><body>Internal error</body></html>"), false},
        // A status line of 2xx alone does not show that the server kept the request.
        {"cut-off answer", Answer(200, Scrambled(kAnswer).substr(0, 40), false), false},
        {"no answer", Answer(0, "", false), false},
        {"answer too long", Answer(200, Scrambled(kAnswer) + std::string(4u << 20, '0')), false},
    };
    // A successful exchange comes first so that there is a filled table the failures could damage.
    Http.Answers = {Answer(200, Scrambled(kAnswer))};
    Exchange({3}, "Month");
    const std::vector<std::string> before = TableTexts();
    ASSERT_FALSE(before[14].empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Http.Answers = {c.Reply};
        // The exchange before the loop stored 77. With the option put back to 42, the CopyNumber
        // check below shows that the client takes the number from the options again and nothing
        // from the failed answer.
        Shell.OptionsHolder().SetInteger("Copy_n", 42, -1);
        const int saves = Shell.SaveOptionsCalls;
        TOnlineScoreEx& client = Exchange({3}, "Month");
        EXPECT_EQ(client.Sent, c.Sent);
        EXPECT_FALSE(client.Received);
        EXPECT_EQ(TableTexts(), before);
        EXPECT_EQ(client.CopyNumber, 42);
        EXPECT_EQ(Shell.SaveOptionsCalls, saves);
    }
    EXPECT_TRUE(Log.Errors().empty());
}

TEST_F(OnlineExchange, ResendsWithinTheWindowOnly) {
    struct Case {
        bool News;
        std::vector<std::uint32_t> Totals;
    };
    // Each total is the time left in the window when the attempt starts: 15 seconds for scores, 5
    // for news, and one second less per attempt. That makes 15 and 5 requests, and none is sent
    // once the window is used up.
    const std::vector<Case> cases{
        {false,
         {15000, 14000, 13000, 12000, 11000, 10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000}},
        {true, {5000, 4000, 3000, 2000, 1000}},
    };
    // The last scripted answer serves all later requests too, so this single entry answers every
    // attempt in the loop.
    Http.Answers = {Answer(503, "busy")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.News ? "news" : "scores");
        const std::size_t already = Http.Requests().size();
        client_->NewsMode = c.News;
        Exchange({0}, "Day");
        EXPECT_FALSE(client_->Sent);
        const auto requests = Http.Requests();
        std::vector<std::uint32_t> totals;
        for (std::size_t i = already; i < requests.size(); ++i) {
            totals.push_back(requests[i].TotalTimeoutMs);
            // Connecting may take 3 seconds but no longer than the whole attempt: with 2000 ms
            // left the connect limit is 2000 as well.
            EXPECT_EQ(requests[i].ConnectTimeoutMs,
                      std::min<std::uint32_t>(3000, requests[i].TotalTimeoutMs));
            EXPECT_EQ(requests[i].Body, requests[already].Body) << "the same request every time";
        }
        EXPECT_EQ(totals, c.Totals);
    }
    // A late acceptance ends the resending at once.
    const std::size_t already = Http.Requests().size();
    // The news case, which ran last, left this set.
    client_->NewsMode = false;
    // Answers are matched to requests by their overall number, so the 20 requests already made
    // need entries too. Requests 21 and 22 get status 500 and request 23 gets the good answer.
    Http.Answers.assign(already + 2, Answer(500, ""));
    Http.Answers.push_back(Answer(200, Scrambled(kAnswer)));
    Exchange({3}, "Month");
    EXPECT_TRUE(client_->Sent);
    EXPECT_TRUE(client_->Received);
    EXPECT_EQ(Http.Requests().size(), already + 3);
}

TEST_F(OnlineExchange, NewsAnswerGoesToTheShellAsPlainText) {
    const std::string news = "<N>\r\n\t<I I=\"4\" A=\"1\" />\r\n\t<I I=\"11\">Sale</I>\r\n</N>\r\n";
    client_->NewsMode = true;
    // The answer is given unscrambled, and the shell must receive it unchanged, line ends and tabs
    // included.
    Http.Answers = {Answer(200, news)};
    Exchange({}, "");
    EXPECT_TRUE(client_->Received);
    EXPECT_EQ(Shell.NewsAnswers, Lines{news});
    // A failed exchange hands nothing over: the game keeps the news it has.
    Http.Answers = {Answer(404, "<N />")};
    Exchange({}, "");
    EXPECT_EQ(Shell.NewsAnswers.size(), 1u);
    EXPECT_EQ(TableTexts(), std::vector<std::string>(32));
}

TEST_F(OnlineExchange, EmptyHostSendsNothing) {
    Config.Host.clear();
    // Taken after the host is cleared, and then used for both kinds of request.
    TOnlineScoreEx& client = Client();
    for (bool news : {false, true}) {
        client.NewsMode = news;
        client.Connection({0}, "Week", true, true);
        EXPECT_TRUE(client.Done) << "done on return, without waiting";
        // Done and Busy are both true at this point, so a caller must look at Done to learn that
        // the exchange is over.
        EXPECT_TRUE(client.Busy);
        EXPECT_FALSE(client.Sent);
        EXPECT_FALSE(client.Received);
        // The usual closing calls are made even though nothing was sent; the checks after the loop
        // show that they hand over no news and save no options.
        client.Terminate();
        client.DecodeXMLData();
    }
    EXPECT_TRUE(Http.Requests().empty());
    EXPECT_TRUE(Shell.NewsAnswers.empty());
    EXPECT_EQ(Shell.SaveOptionsCalls, 0);
}

TEST_F(OnlineExchange, ModesOutsideTheTablesAreRefused) {
    // Modes 0 to 7 have tables. One mode outside that range refuses the whole list, as {0, 8}
    // shows, and an empty list is refused too.
    const std::vector<TIntegers> cases{{9}, {}, {0, 8}, {-1}};
    Http.Answers = {Answer(200, Scrambled(kAnswer))};
    for (const TIntegers& modes : cases) {
        client_->Connection(modes, "Week", false, true);
        EXPECT_TRUE(client_->Done);
        EXPECT_FALSE(client_->Sent);
        client_->Terminate();
        client_->DecodeXMLData();
    }
    // An unknown period builds nothing either, without an error line.
    client_->Connection({0}, "Year", false, true);
    EXPECT_TRUE(client_->Done);
    EXPECT_TRUE(Http.Requests().empty());
    // One line for each of the four refused mode lists; the unknown period has added none.
    EXPECT_EQ(Log.Errors(), Lines(4, "TOnlineScoreEx.FormXMLTabl"));

    // A table chosen outside the cache after the exchange takes nothing.
    Http.Answers = {Answer(200, Scrambled(kAnswer))};
    client_->Connection({0}, "Week", false, true);
    client_->Wait();
    // DecodeXMLData picks the table from CurrentMode and CurrentPeriod as they are when it runs.
    // Mode 9 with "Week" would be slot 9 * 4 + 1 = 37, beyond the 32.
    client_->CurrentMode = 9;
    client_->DecodeXMLData();
    EXPECT_EQ(Log.Errors().back(), "TOnlineScoreEx.DecodeXMLData");
    EXPECT_EQ(TableTexts(), std::vector<std::string>(32));
    // The answer's 77 is not taken over either: an answer without a valid table changes nothing.
    EXPECT_EQ(client_->CopyNumber, 42);
}

TEST_F(OnlineExchange, DeveloperCopiesOnlyInTheDeveloperMode) {
    // The plain mode has to run first, because files written in the developer mode would stay in
    // the folder and spoil the check for an empty one.
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        Shell.Developer = developer;
        client_->NewsMode = false;
        Http.Answers = {Answer(200, Scrambled(kAnswer))};
        // With two modes the names of the copies differ: the sent document lists both, "0_2",
        // while the received one names only the current mode, 0.
        Exchange({0, 2}, "Week");
        client_->NewsMode = true;
        Http.Answers = {Answer(200, "<N />")};
        Exchange({}, "");
        std::vector<std::string> names = Folder.Names();
        // Sorted so that the order of the folder listing does not matter; capitals come before
        // small letters, which fixes the order of the expected names.
        std::sort(names.begin(), names.end());
        const Lines expected = developer
                                   ? Lines{"LoadNEWs.xml", "SendNEWs.xml", "online_score_get_0_Week.xml",
                                           "online_score_send_0_2_Week.xml"}
                                   : Lines{};
        EXPECT_EQ(names, expected);
    }
    // The copy is the document as written again: the reader keeps character references as text, so
    // the writer escapes their "&".
    std::string copy = kAnswer;
    // Turns "&#1040;" into "&amp;#1040;". The search goes on one place after the "&" just handled,
    // so no reference is changed twice.
    for (std::size_t at = copy.find("&#"); at != std::string::npos; at = copy.find("&#", at + 1))
        copy.insert(at + 1, "amp;");
    // The copy holds the unscrambled document, although the answer arrived as hex.
    EXPECT_EQ(ReadWholeFileText(Folder.Path("online_score_get_0_Week.xml")), copy);
}

}  // namespace
}  // namespace zel
