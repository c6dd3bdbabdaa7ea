/*
 * Tests a label that types its text out character by character and a hint that sizes and hides
 * itself. For the effect label, time comes only from the values passed to Tick: the first tick
 * after it is shown becomes the start, and later ticks decide which characters are due, how far
 * they have faded and how large the box is. Draw then turns that state into recorded runs and
 * calls, so a test ticks, clears the records and draws, in that order. The hint's display time is
 * read from the host's clock instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZelRandom.h"
#include "tests/ui/PublishedTable.h"
#include "tests/ui/UiFixture.h"
#include "ui/ZelEffectLabel.h"
#include "ui/ZelHint.h"

namespace zel {
namespace {

constexpr std::uint32_t kStart = 50000;
// The two colours share the lowest byte, so a fade changes only the upper two and a half-way value
// is easy to recognise.
constexpr std::int32_t kOwn = 0x0000FF, kFrom = 0xFFFFFF;

// Rows common to both label classes; each table test appends its own properties behind them.
std::vector<testing::TPublishedRow> RichRows(const std::string& Name) {
    std::vector<testing::TPublishedRow> rows = testing::InterfaceObjectRows(Name);
    for (const auto& row : testing::LabelRows()) rows.push_back(row);
    rows.push_back({"LinkColor", "255", ""});
    rows.push_back({"LinkMouseOverColor", "65280", ""});
    return rows;
}

class EffectLabel : public testing::UiFixture {
protected:
    // A typewriter of ten characters: one due every 100 ms, each fading in over 300 ms.
    TZelEffectLabel& Typewriter() {
        TZelEffectLabel& l = *host_.Add<TZelEffectLabel>("E", "TZelEffectLabel");
        l.Color = kOwn;
        l.CharColorStart = kFrom;
        l.OutputDelayTime = 100;
        l.CharTransTime = 300;
        l.SoundMouseWheel = "type";
        l.SetCaption("abcdefghij");
        l.SetVisible(true);
        // Fixes the start time at kStart, which the helpers below add their offsets to.
        l.Tick(kStart);
        return l;
    }
    // The colours of the characters drawn after a tick At ms after the start.
    std::vector<std::int32_t> ColoursAt(TZelEffectLabel& L, std::uint32_t At) {
        L.Tick(kStart + At);
        // Runs are cleared after the tick and before the draw. In these tests a run holds one
        // character, so the number of colours is also the number of characters visible.
        Graphic().Runs.clear();
        L.Draw("");
        std::vector<std::int32_t> colours;
        for (const auto& run : Graphic().Runs) colours.push_back(static_cast<std::int32_t>(run.Color));
        return colours;
    }
    // Ticks every 50 ms for At ms; the typing sounds played.
    std::size_t SoundsOver(TZelEffectLabel& L, std::uint32_t At) {
        // Counting starts afresh, and the first tick at offset 0 sets the new start if the label
        // has just been shown again.
        host_.MusicFake.Played.clear();
        for (std::uint32_t t = 0; t <= At; t += 50) L.Tick(kStart + t);
        for (const std::string& name : host_.MusicFake.Played) EXPECT_EQ(name, "type");
        return host_.MusicFake.Played.size();
    }
};

TEST_F(EffectLabel, EveryPublishedPropertyInOrderByLowerCaseName) {
    Graphic().Pictures["pic"] = {10, 8};
    std::vector<testing::TPublishedRow> rows = RichRows("L");
    const std::vector<testing::TPublishedRow> own{
        {"OutputDelayTime", "40", ""},         {"CharColorStart", "255", ""},
        {"CharTransTime", "300", ""},          {"PlaySoundDelay", "120", ""},
        {"PlaySoundProbability", "30", ""},    {"PictureAutoSize", "True", ""},
        {"PictureOutputMode", "omEffect", ""}, {"PictureOutputTime", "250", ""},
        {"AutoSizeMinWidth", "50", ""},        {"AutoSizeMinHeight", "20", ""},
        {"TextShiftRight", "6", ""},           {"TextShiftBottom", "4", ""},
    };
    rows.insert(rows.end(), own.begin(), own.end());
    testing::ExpectPublishedTable(*host_.Add<TZelEffectLabel>("L", "TZelEffectLabel"), rows);
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(EffectLabel, EachCharacterIsDueInTurnAndFadesToItsOwnColour) {
    TZelEffectLabel& l = Typewriter();
    ASSERT_EQ(l.Chars.size(), 10u);
    EXPECT_EQ(l.EndTime, kStart + 1000);
    // Character i, counted from 0, is due at i * 100 ms. At 499 those due at 0 to 400 are visible,
    // five in all; at 500 the sixth appears, still in the start colour.
    EXPECT_EQ(ColoursAt(l, 499).size(), 5u);
    const std::vector<std::int32_t> at500 = ColoursAt(l, 500);
    ASSERT_EQ(at500.size(), 6u);
    EXPECT_EQ(at500[5], kFrom);
    // Half way: each of green and blue 255 * 0.5, to the nearest even.
    EXPECT_EQ(ColoursAt(l, 650)[5], 0x8080FF);
    // 300 ms after its due time of 500 the sixth character has finished fading.
    EXPECT_EQ(ColoursAt(l, 800)[5], kOwn);
    EXPECT_EQ(ColoursAt(l, 2000), std::vector<std::int32_t>(10, kOwn));
}

TEST_F(EffectLabel, APressShowsTheRestFadingInTogetherFromTheNextTick) {
    TZelEffectLabel& l = Typewriter();
    EXPECT_EQ(ColoursAt(l, 250).size(), 3u);
    // The right button and a point outside the label are used on purpose: any press skips the
    // typing.
    l.MouseDown(nullptr, mbRight, {}, -5, -5);
    EXPECT_TRUE(l.Skipped);
    const std::vector<std::int32_t> skipped = ColoursAt(l, 260);
    ASSERT_EQ(skipped.size(), 10u);
    // The press carries no time, so the skip is dated by the next tick, 260, and the fade of 300
    // ms ends at 560. The three characters already visible keep their own fades.
    EXPECT_EQ(l.SkipTime, kStart + 260);
    EXPECT_EQ(l.EndTime, kStart + 560);
    EXPECT_EQ(std::vector<std::int32_t>(skipped.begin() + 3, skipped.end()),
              std::vector<std::int32_t>(7, kFrom));
    // 150 ms after the skip the other seven are half way, all in the same colour, since they share
    // one start.
    const std::vector<std::int32_t> later = ColoursAt(l, 410);
    EXPECT_EQ(std::vector<std::int32_t>(later.begin() + 3, later.end()),
              std::vector<std::int32_t>(7, 0x8080FF));
    EXPECT_EQ(ColoursAt(l, 561), std::vector<std::int32_t>(10, kOwn));
    // A second press is the rich label's again: the skip is used up until the label is shown anew.
    l.MouseDown(nullptr, mbLeft, {}, 0, 0);
    EXPECT_TRUE(l.Skipped);
    EXPECT_FALSE(l.SkipArmed);
}

TEST_F(EffectLabel, TheTypingSoundHasItsChanceEveryDelayUntilTheEnd) {
    TZelEffectLabel& l = Typewriter();
    l.PlaySoundDelay = 100;
    l.PlaySoundProbability = 100;
    // Showing the label again restarts the typing, so that the new sound settings are tested from
    // the first character.
    l.SetVisible(true);
    // Chances at 100 .. 900: the last character is due at 1000.
    EXPECT_EQ(SoundsOver(l, 1200), 9u);

    l.PlaySoundProbability = 0;
    l.SetVisible(true);
    // The fixed seed makes the draws repeatable; a chance draw of 0 would play a sound even at
    // probability 0.
    SetRandSeed(1);
    EXPECT_EQ(SoundsOver(l, 1200), 0u);
    // A draw of exactly 0 is within a probability of 0: the seed whose next draw is 0.
    l.SetVisible(true);
    SetRandSeed(649090867);
    // Up to 150 ms there is a single chance, the one at 100, so the seeded draw alone decides the
    // result.
    EXPECT_EQ(SoundsOver(l, 150), 1u);

    // A skip ends the sound.
    l.PlaySoundProbability = 100;
    l.SetVisible(true);
    // Typing must have started before the press, and the list of sounds is emptied afterwards so
    // that only later ticks count.
    l.Tick(kStart);
    l.MouseDown(nullptr, mbLeft, {}, 0, 0);
    host_.MusicFake.Played.clear();
    for (std::uint32_t t = 50; t <= 1200; t += 50) l.Tick(kStart + t);
    EXPECT_TRUE(host_.MusicFake.Played.empty());
}

TEST_F(EffectLabel, TheBoxGrowsBeforeTheTextAndShrinksAfterHiding) {
    TZelEffectLabel& l = *host_.Add<TZelEffectLabel>("E", "TZelEffectLabel");
    l.SetHeight(40);
    l.SetWidth(100);
    l.SetPicture("box");
    l.PictureAutoSize = true;
    l.SetPictureOutputMode(omEffect);
    l.PictureOutputTime = 200;
    l.OutputDelayTime = 10;
    l.SetCaption("ab");
    l.SetVisible(true);
    // Returns the first call of a draw, which is the box because it lies under the text, or an
    // empty string when nothing is drawn. The runs stay available for checking the text.
    auto box = [&](std::uint32_t At) {
        l.Tick(kStart + At);
        Graphic().TakeCalls();
        Graphic().Runs.clear();
        l.Draw("");
        const std::vector<std::string> calls = Graphic().TakeCalls();
        return calls.empty() ? std::string() : calls.front();
    };
    EXPECT_EQ(box(0), "Corners box 50,20 0x0 on '' alpha 255 tint 0/0");
    // Half of the 200 ms gives half the size, 50x20, centred in 100x40 at 25,10. No text may
    // appear until the box is complete.
    EXPECT_EQ(box(100), "Corners box 25,10 50x20 on '' alpha 255 tint 0/0");
    EXPECT_TRUE(Graphic().Runs.empty());
    EXPECT_EQ(box(200), "Corners box 0,0 100x40 on '' alpha 255 tint 0/0");
    // The typing begins after the box: 200 + 2 characters * 10 ms.
    EXPECT_EQ(l.EndTime, kStart + 220);
    EXPECT_EQ(box(300).substr(0, 7), "Corners");
    EXPECT_EQ(Graphic().Runs.size(), 2u);

    l.SetVisible(false);
    EXPECT_EQ(box(1000), "Corners box 0,0 100x40 on '' alpha 255 tint 0/0");
    // The first tick after hiding, 1000, starts the shrinking. 150 of 200 ms later a quarter is
    // left, 25x10, and its left edge of 37.5 is rounded to 38.
    EXPECT_EQ(box(1150), "Corners box 38,15 25x10 on '' alpha 255 tint 0/0");
    EXPECT_TRUE(Graphic().Runs.empty());
    EXPECT_EQ(box(1200), "Corners box 0,0 0x0 on '' alpha 255 tint 0/0");
    // The label has to stay active while the box shrinks, or the closing effect would not be
    // drawn; it goes inactive only once the 200 ms are exceeded.
    EXPECT_TRUE(l.Active);
    EXPECT_EQ(box(1201), "");
    EXPECT_FALSE(l.Active);
}

TEST_F(EffectLabel, TheComputedBoxFitsOneLineOfTextWithItsMargins) {
    TZelEffectLabel& l = *host_.Add<TZelEffectLabel>("E", "TZelEffectLabel");
    l.PictureAutoSize = true;
    l.SetTextShiftLeft(4);
    l.SetTextShiftTop(3);
    l.TextShiftRight = 5;
    l.TextShiftBottom = 2;
    l.SetCaption("ab cd");
    // 4 + 2 x 5 + the words' 10 + 10; the line's 12 + 3 + 2.
    EXPECT_EQ(l.AutoWidth, 34);
    EXPECT_EQ(l.AutoHeight, 17);
    l.AutoSizeMinWidth = 60;
    // The computed size is renewed when a caption is set, so the same text is set again to apply
    // the new minimum. The margin of 2 x 5 is added on top: 60 + 10 = 70.
    l.SetCaption("ab cd");
    EXPECT_EQ(l.AutoWidth, 70);
}

TEST_F(EffectLabel, ShowingAgainOrRealigningStartsTheTypingOver) {
    TZelEffectLabel& l = Typewriter();
    EXPECT_EQ(ColoursAt(l, 2000).size(), 10u);
    l.Realign();
    // Realign has no time to start from, so it only marks the restart; the tick at 3000 becomes
    // the new start and just the first character is due.
    EXPECT_TRUE(l.RestartPending);
    EXPECT_EQ(ColoursAt(l, 3000).size(), 1u);
    EXPECT_EQ(l.StartTime, kStart + 3000);
    l.SetVisible(true);
    EXPECT_TRUE(l.SkipArmed);
    EXPECT_EQ(ColoursAt(l, 4000).size(), 1u);
    // Hidden: nothing more is typed.
    l.SetVisible(false);
    EXPECT_TRUE(ColoursAt(l, 5000).empty());
}

class Hint : public testing::UiFixture {};

TEST_F(Hint, EveryPublishedPropertyInOrderByLowerCaseName) {
    Graphic().Pictures["pic"] = {10, 8};
    std::vector<testing::TPublishedRow> rows = RichRows("L");
    rows.push_back({"ShowTime", "3000", ""});
    rows.push_back({"BackGroundColor", "128", ""});
    rows.push_back({"BackGroundAlpha", "100", ""});
    testing::ExpectPublishedTable(*host_.Add<TZelHint>("L", "TZelHint"), rows);
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(Hint, AShortCaptionNarrowsTheBoxAndALongOneKeepsTheWidth) {
    TZelHint& h = *host_.Add<TZelHint>("H", "TZelHint");
    EXPECT_EQ(h.MaxWidth, 200);
    h.MoveTo(100, 50);
    h.SetTextShiftTop(2);
    h.SetWidth(300);
    h.SetCaption("OK");
    // The width of 300 is only an upper limit: the box takes the 14 pixels of "OK", and its height
    // is the top shift of 2 plus one line of 12.
    EXPECT_EQ(h.Width, 14);
    EXPECT_EQ(h.Height, 14);
    h.BackGroundColor = 99;
    h.BackGroundAlpha = 128;
    Graphic().TakeCalls();
    h.Draw("");
    const std::vector<std::string> calls = Graphic().TakeCalls();
    ASSERT_FALSE(calls.empty());
    // 16 pixels either side: 46 wide.
    EXPECT_EQ(calls.front(), "FillRect 84,40,130,74 on '' color 99 alpha 128");

    // 560 pixels of text: wrapped at the full width.
    std::string text;
    for (int i = 0; i < 40; ++i) text += "ab ";
    h.SetCaption(text);
    // The earlier narrowing to 14 must not become the new limit, so the long text gets the full
    // 300 back.
    EXPECT_EQ(h.Width, 300);
    EXPECT_GT(h.Height, 14);
}

TEST_F(Hint, AHintWithoutAWidthLaysOutItsText) {
    TZelHint& h = *host_.Add<TZelHint>("H", "TZelHint");
    h.SetCaption("OK");
    EXPECT_EQ(h.RichBlocks.size(), 1u);
    EXPECT_EQ(h.Width, 14);
    // Again the 14 pixels of the previous caption may not confine the next one.
    h.SetCaption("a much longer hint text than before");
    EXPECT_GT(h.Width, 14);
}

TEST_F(Hint, ItHidesItselfWhenItsTimeHasPassed) {
    TZelHint& h = *host_.Add<TZelHint>("H", "TZelHint");
    h.ShowTime = 1000;
    host_.Tick = 5000;
    h.SetVisible(true);
    // Showing the hint stores the host's clock. At 5999 only 999 ms have passed and it stays; at
    // 6000 the full 1000 are reached and it hides.
    EXPECT_EQ(h.ShownAt, 5000u);
    host_.Tick = 5999;
    h.TickSecondPass(0);
    EXPECT_TRUE(h.Visible);
    host_.Tick = 6000;
    h.TickSecondPass(0);
    EXPECT_FALSE(h.Visible);
}

}  // namespace
}  // namespace zel
