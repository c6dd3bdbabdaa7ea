// The counting labels of the result windows, run frame by frame on a fake clock against the
// recording host: the clock text, the counts, the tick sound, the shaking label and the stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ZelNumbers.h"
#include "core/ZelRandom.h"
#include "game/play/GameCounters.h"
#include "tests/core/CapturedLog.h"
#include "tests/game/ShopFixture.h"

namespace zel {
namespace {

using testing::TShopFixture;

constexpr TTick kStart = 1000000;
constexpr TTick kFrameMs = 16;

// One label "L" at (100, 200) and the frames that advance its counters.
class Counters : public ::testing::Test {
protected:
    Counters() {
        shop.Host.WidgetProperties["L"]["Left"] = "100";
        shop.Host.WidgetProperties["L"]["Top"] = "200";
    }
    std::string& Property(const std::string& Widget, const std::string& Name) {
        return shop.Host.WidgetProperties[Widget][Name];
    }
    // Advances the counters at Now and gives the calls of that frame.
    std::vector<std::string> Frame(TTick Now) {
        shop.Host.Calls.clear();
        TickInterfaceElement(shop.Play(), Now);
        return shop.Host.Calls;
    }
    static bool Has(const std::vector<std::string>& Calls, const std::string& Line) {
        return std::find(Calls.begin(), Calls.end(), Line) != Calls.end();
    }
    static bool AnySound(const std::vector<std::string>& Calls) {
        return std::any_of(Calls.begin(), Calls.end(),
                           [](const std::string& Line) { return Line.starts_with("Sound"); });
    }
    static bool Moved(const std::vector<std::string>& Calls) {
        return std::any_of(Calls.begin(), Calls.end(), [](const std::string& Line) {
            return Line.starts_with("Widget L Left =") || Line.starts_with("Widget L Top =");
        });
    }

    TShopFixture shop;
};

TEST(CountersClockText, MinutesAndTwoDigitSeconds) {
    const struct {
        std::int32_t Ms;
        const char* Text;
    } cases[] = {
        {61000, "1:01"}, {600000, "10:00"}, {999, "0:00"}, {59999, "0:59"}, {0, "0:00"}, {3600000, "60:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeToMinSec(c.Ms), c.Text) << c.Ms;
}

TEST_F(Counters, FromZeroToZeroShowsZeroAtOnceSilentAndUnmoved) {
    AddTickElement(shop.Play(), "L", 0, 0, 500, kStart, 100, "", "Click", "Click");
    const std::vector<std::string> calls = Frame(kStart + kFrameMs);
    EXPECT_EQ(Property("L", "Caption"), "0");
    EXPECT_FALSE(AnySound(calls));
    EXPECT_EQ(Property("L", "Left"), "100");
    EXPECT_EQ(Property("L", "Top"), "200");
    EXPECT_EQ(shop.Game.Shell.TickElements.at(0).Active, 0);
}

TEST_F(Counters, ARiseToAHundredClicksAtMostEveryIntervalShakesWhileChangingAndEndsInPlace) {
    AddTickElement(shop.Play(), "L", 0, 100, 500, kStart, 100, "", "Click", "");
    std::int32_t last = 0;
    std::vector<TTick> clicks;
    for (TTick now = kStart + kFrameMs; shop.Game.Shell.TickElements[0].Active; now += kFrameMs) {
        ASSERT_LT(now, kStart + 1000) << "the counter does not end";
        const std::vector<std::string> calls = Frame(now);
        const std::int32_t shown = StrToIntVal(Property("L", "Caption"));
        EXPECT_GE(shown, last) << now;
        if (Has(calls, "Sound Click")) clicks.push_back(now);
        if (!shop.Game.Shell.TickElements[0].Active) break;
        // Shaken by at most 2 px, and only in a frame whose number changed.
        EXPECT_EQ(Moved(calls), shown != last) << now;
        EXPECT_LE(std::abs(StrToIntVal(Property("L", "Left")) - 100), 2);
        EXPECT_LE(std::abs(StrToIntVal(Property("L", "Top")) - 200), 2);
        last = shown;
    }
    EXPECT_EQ(Property("L", "Caption"), "100");
    EXPECT_EQ(Property("L", "Left"), "100");
    EXPECT_EQ(Property("L", "Top"), "200");
    ASSERT_GE(clicks.size(), 2u);
    for (std::size_t i = 1; i < clicks.size(); ++i) EXPECT_GT(clicks[i] - clicks[i - 1], 100);
    // Over 500 ms one click per 100 ms and more: the frames of 16 ms give a click each 112 ms.
    EXPECT_EQ(clicks.size(), 5u);
}

TEST_F(Counters, TheShakeDrawsTwiceFromTheGeneratorOnlyWhenTheNumberChanges) {
    AddTickElement(shop.Play(), "L", 0, 10, 1000, kStart, 100, "", "", "");
    TRandSeedScope seed(1234);
    const std::int32_t dx = RandomInt(5) - 2;
    const std::int32_t dy = RandomInt(5) - 2;
    const std::uint32_t afterTwo = RandSeed();
    SetRandSeed(1234);
    // 10 over 1000 ms: at 16 ms the number is still 0, no draw; at 100 ms it becomes 1.
    Frame(kStart + 16);
    EXPECT_EQ(RandSeed(), 1234u);
    Frame(kStart + 100);
    EXPECT_EQ(RandSeed(), afterTwo);
    EXPECT_EQ(Property("L", "Left"), IntToStr(100 + dx));
    EXPECT_EQ(Property("L", "Top"), IntToStr(200 + dy));
    Frame(kStart + 116);  // still 1: no draw, the label stays where the last shake put it
    EXPECT_EQ(RandSeed(), afterTwo);
    EXPECT_EQ(Property("L", "Left"), IntToStr(100 + dx));
}

TEST_F(Counters, ALargeCountOverOneSecondShowsNineTenthsAtNineHundredMs) {
    AddTickElement(shop.Play(), "L", 0, 3000000, 1000, kStart, 100, "", "", "");
    Frame(kStart + 900);
    EXPECT_EQ(Property("L", "Caption"), "2700000");
}

TEST_F(Counters, AStopShowsEveryEndOnTheNextFrameSilentlyAndALaterCounterCountsAgain) {
    shop.Host.WidgetProperties["M"]["Left"] = "5";
    AddTickElement(shop.Play(), "L", 0, 100, 500, kStart, 100, "", "Click", "Click");
    AddTickElement(shop.Play(), "M", 20, 700, 2000, kStart + 300, 100, "", "Click", "");
    Frame(kStart + 100);
    StopTickInterfaceElement(shop.Play());
    const std::vector<std::string> calls = Frame(kStart + 116);
    EXPECT_EQ(Property("L", "Caption"), "100");
    EXPECT_EQ(Property("M", "Caption"), "700");
    EXPECT_EQ(Property("M", "Left"), "5");
    EXPECT_FALSE(AnySound(calls));
    for (const TTickElement& e : shop.Game.Shell.TickElements) EXPECT_EQ(e.Active, 0) << e.Name;

    // The list only grows; a counter added after the stop runs with its sound.
    AddTickElement(shop.Play(), "L", 0, 50, 500, kStart + 200, 100, "", "Click", "");
    EXPECT_EQ(shop.Game.Shell.TickElements.size(), 3u);
    const std::vector<std::string> later = Frame(kStart + 300);
    EXPECT_EQ(Property("L", "Caption"), "10");
    EXPECT_TRUE(Has(later, "Sound Click"));
}

TEST_F(Counters, ATimeCounterShowsTheTimeLeftAndItsObjectsComeWithTheFirstTick) {
    shop.Host.WidgetProperties["A"]["Visible"] = "False";  // index 0: "A" sorts before "L"
    AddTickElement(shop.Play(), "L", 0, 61000, 1000, kStart, 100, "", "", "", {0}, true);
    EXPECT_EQ(Property("A", "Visible"), "False");
    Frame(kStart);  // not yet after the start
    EXPECT_EQ(Property("A", "Visible"), "False");
    Frame(kStart + 1);
    EXPECT_EQ(Property("A", "Visible"), "True");
    EXPECT_EQ(Property("L", "Caption"), "1:00");  // 61 of 61000 ms counted: 60939 left
    Property("A", "Visible") = "False";
    Frame(kStart + 500);
    EXPECT_EQ(Property("A", "Visible"), "False");
    EXPECT_EQ(Property("L", "Caption"), "0:30");
    Frame(kStart + 1000);
    EXPECT_EQ(Property("L", "Caption"), "0:00");
}

TEST_F(Counters, AMissingLabelLogsItsNameAndAddsNothing) {
    testing::CapturedLog log;
    AddTickElement(shop.Play(), "X", 0, 5, 500, kStart, 100, "", "", "");
    EXPECT_TRUE(shop.Game.Shell.TickElements.empty());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "AddTickElement not found X");
}

}  // namespace
}  // namespace zel
