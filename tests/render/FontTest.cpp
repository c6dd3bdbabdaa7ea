/*
 * Checks metrics parsing, character lookup, text width, drawing and wrapping against numbers
 * worked out by hand. A metrics entry reads code:X:Y:Before:Width:After; the last three add up to
 * the advance, and X, Y, Width and the font's Height cut the glyph from the picture. Characters
 * are found through a map from 16-bit code to description index, in which 0 also stands for a
 * missing character, and several expectations follow from that. Fonts loaded into the engine draw
 * through its Graphic, and TakeRuns() hands over the recorded runs and empties the record for the
 * next call.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/ZelGuard.h"
#include "render/ZelFont.h"
#include "render/ZelFontEngine.h"
#include "tests/render/FontFixture.h"

namespace zel {
namespace {

using testing::FontXml;

// Every character: Before 1, Width 10, After 2; the space, "A" and "B" have glyphs of their own.
const std::string kEvenMetrics = "32:0:0:1:10:2,65:11:0:1:10:2,66:22:0:1:10:2";

std::size_t GlyphCount(const std::vector<testing::TGlyphRun>& Runs) {
    std::size_t count = 0;
    for (const auto& run : Runs) count += run.Rects.size();
    return count;
}

class FontTest : public testing::FontFixture {};

TEST_F(FontTest, TheRegisteredClassGetsItsPropertiesByName) {
    ASSERT_EQ(engine_.AddObject("Plain", "", "TZelFont"), 0);
    auto* font = dynamic_cast<TZelFont*>(engine_.GetObjectByName("Plain"));
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(engine_.SetObjectProperty("Plain", "height", "14"));
    EXPECT_TRUE(engine_.SetObjectProperty("Plain", "PICTURE", "Fonts\\Plain.png"));
    EXPECT_TRUE(engine_.SetObjectProperty("Plain", "Metrics", "32:0:0:0:6:1"));
    EXPECT_EQ(font->Height, 14);
    EXPECT_EQ(font->Picture, "Fonts\\Plain.png");
    EXPECT_EQ(font->CharDescs(), (TCharDescs{{32, 0, 0, 0, 6, 1}}));
    EXPECT_EQ(engine_.GetObjectValue("Plain", "Height"), TZelVariant(14));
    EXPECT_TRUE(log_.Lines().empty());

    // Loaded from a tag, the font belongs to the engine and is found by its name.
    TZelFont& loaded = Load(FontXml("Small", kEvenMetrics));
    EXPECT_EQ(loaded.GetEngine(), &engine_);
    EXPECT_EQ(engine_.GetFontByName("Small"), &loaded);
    // FontXml supplies Height 12 and a picture named after the font; the glyph rectangles in the
    // drawing tests end at row 11 because of it.
    EXPECT_EQ(loaded.Height, 12);
    EXPECT_EQ(loaded.Picture, "Small.png");
}

TEST_F(FontTest, AnAttributeThatNamesNoPropertyFailsTheLoad) {
    EXPECT_THROW(Load(FontXml("Odd", kEvenMetrics, " Colour=\"1\"")), EZelError);
    EXPECT_THROW(Load(FontXml("Odd", kEvenMetrics, " Height=\"tall\"")), EZelError);
}

TEST_F(FontTest, MetricsFieldsAreReadInOrder) {
    struct Case {
        std::string metrics;
        TCharDescs descs;
    };
    // Fields left out read as 0 and those after the sixth are ignored, even an x that would be
    // refused earlier on. Negative codes and codes above 16 bits are still described.
    const Case cases[] = {
        {"32:0:0:0:6:1,65:7:0:1:10:1", {{32, 0, 0, 0, 6, 1}, {65, 7, 0, 1, 10, 1}}},
        {"65:7", {{65, 7, 0, 0, 0, 0}}},
        {"65:1:2:3:4:5:6:x", {{65, 1, 2, 3, 4, 5}}},
        {"-3:1:1,70000:2:2", {{-3, 1, 1, 0, 0, 0}, {70000, 2, 2, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        TZelFont font;
        font.SetMetrics(c.metrics);
        EXPECT_EQ(font.CharDescs(), c.descs) << c.metrics;
    }
}

TEST_F(FontTest, TheCharMapHoldsTheLastDescriptionOfEachSixteenBitCode) {
    TZelFont font;
    // Descriptions are numbered 0 to 5 in reading order: the second 65 is number 3 and replaces 1
    // in the map, though both stay in CharDescs().
    font.SetMetrics("32:0:0:0:6:1,65:7:0:1:10:1,66:1:1,65:20:0:1:10:1,70000:5,-1:6");
    EXPECT_EQ(font.CharDescs().size(), 6u);
    EXPECT_EQ(font.CharMapEntry(u' '), 0);
    EXPECT_EQ(font.CharMapEntry(u'A'), 3);
    EXPECT_EQ(font.CharMapEntry(u'B'), 2);
    // Codes beyond 16 bits are described but reach no character.
    EXPECT_EQ(font.CharMapEntry(static_cast<char16_t>(70000 & 0xFFFF)), 0);
    // Cut to 16 bits, -1 would be 0xFFFF with entry 5, and 70000 would be 4464 with entry 4.
    EXPECT_EQ(font.CharMapEntry(u'\xFFFF'), 0);
}

TEST_F(FontTest, RefusedMetricsFailTheLoadAndLeaveTheFontAsItWas) {
    const std::string refused[] = {
        "32:0:0:1:10:2,65:11:0:1:10:2,",  // a comma after the last character
        "",
        "32:0:0:1:10:2,,65:1",
        "65:a",
        "65::3",
        "65:1.5",
        "65: 7",
    };
    for (const auto& metrics : refused) {
        TZelFont font;
        font.SetMetrics(kEvenMetrics);
        EXPECT_THROW(font.SetMetrics(metrics), EZelError) << metrics;
        // The three earlier descriptions and the map must survive, so new ones may replace them
        // only once the whole text has been accepted.
        EXPECT_EQ(font.CharDescs().size(), 3u) << metrics;
        EXPECT_EQ(font.CharMapEntry(u'B'), 2) << metrics;
    }
    EXPECT_THROW(Load(FontXml("Comma", "32:0:0:0:6:1,65:7:0:1:10:1,")), EZelError);
}

TEST_F(FontTest, TextsThatDrawNothing) {
    TZelFont& font = Load(FontXml("T", kEvenMetrics));
    // Blanks only, or one character the font lacks when it comes first.
    const std::u16string texts[] = {u"", u"   ", u" \t\r\n\x01", u"Z", u"Z  "};
    // Z has no description. Alone it draws nothing, with or without blanks after it, whereas ZY in
    // the next test draws two glyphs.
    for (const auto& text : texts) {
        font.DrawText(0, 0, 0, 255, text, "", 0, 0, 0);
        EXPECT_TRUE(TakeRuns().empty()) << text.size();
    }
}

TEST_F(FontTest, MissingCharactersDrawDescriptionZero) {
    TZelFont& font = Load(FontXml("T", kEvenMetrics));
    font.DrawText(40, 7, 0, 255, u"ZY", "", 0, 0, 3);
    const auto runs = TakeRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Rects, (TRects{{0, 0, 9, 11}, {0, 0, 9, 11}}));
    // The first glyph lies at 40 + Before 1 = 41. The next is 16 further on: Before 1, Width 10,
    // After 2 and the extra spacing of 3 passed as the last argument.
    EXPECT_EQ(runs[0].Points, (TPoints{{41, 7}, {57, 7}}));
}

TEST_F(FontTest, OneRunPlacesEveryGlyphAfterThePreviousOnesAdvance) {
    TZelFont& font = Load(FontXml("T", kEvenMetrics));
    font.DrawText(100, 50, 0x123456, 200, u"AB", "Work", 0, 77, 3);
    const auto runs = TakeRuns();
    ASSERT_EQ(runs.size(), 1u);
    const auto& run = runs[0];
    EXPECT_EQ(run.Picture, "T.png");
    // Rectangles include their last pixel: A starts at 11 and is 10 wide, so it ends at 20.
    EXPECT_EQ(run.Rects, (TRects{{11, 0, 20, 11}, {22, 0, 31, 11}}));
    EXPECT_EQ(run.Points, (TPoints{{101, 50}, {117, 50}}));
    EXPECT_EQ(run.Target, "Work");
    EXPECT_EQ(run.Color, 0x123456u);
    EXPECT_EQ(run.ColorAlpha, 77);
    EXPECT_EQ(run.Alpha, 200);

    // Two advances of 13; the extra spacing is no part of the text width, and a missing Z counts
    // as wide as description zero.
    EXPECT_EQ(font.GetTextWidth(u"AB"), 26);
    EXPECT_EQ(font.GetTextWidth(u"ZZ"), 26);
    EXPECT_EQ(font.GetTextWidth(u""), 0);
}

TEST_F(FontTest, MaxWidthKeepsTheCharactersBeforeTheOneThatGoesBeyond) {
    TZelFont& font = Load(FontXml("T", kEvenMetrics));
    struct Case {
        std::int32_t maxWidth;
        std::size_t glyphs;
    };
    // Width sums after each character of "ABA": 13, 26, 39.
    const Case cases[] = {{25, 1}, {26, 2}, {38, 2}, {39, 3}, {12, 0}, {0, 3}, {-5, 3}};
    // The limit is inclusive, so 26 keeps two characters and 25 one; 0 and below mean no limit.
    // The spacing of 3 does not count, or two characters would need 29.
    for (const auto& c : cases) {
        font.DrawText(0, 0, 0, 255, u"ABA", "", c.maxWidth, 0, 3);
        const auto runs = TakeRuns();
        EXPECT_LE(runs.size(), 1u) << c.maxWidth;
        EXPECT_EQ(GlyphCount(runs), c.glyphs) << c.maxWidth;
    }
}

TEST_F(FontTest, ATextLongerThanTheGlyphBufferIsDrawnWhole) {
    TZelFont& font = Load(FontXml("T", kEvenMetrics));
    EXPECT_EQ(engine_.CharsRects.size(), 3000u);
    const std::u16string text(5000, u'A');
    font.DrawText(10, 0, 0, 255, text, "", 0, 0, 0);
    const auto runs = TakeRuns();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].Rects.size(), 5000u);
    // 10 for X, 1 for Before and 4999 advances of 13 give 64998.
    EXPECT_EQ(runs[0].Points.back(), (TPoint{10 + 1 + 4999 * 13, 0}));
    EXPECT_EQ(runs[0].Rects.back(), (TRect{11, 0, 20, 11}));

    // The shorter texts that follow are drawn from the same buffer.
    font.DrawText(0, 0, 0, 255, u"BA", "", 0, 0, 0);
    // Exactly two: the run must be as long as the text, not as the buffer.
    EXPECT_EQ(GlyphCount(TakeRuns()), 2u);
}

TEST_F(FontTest, AFontWithoutInterfaceOrMetricsDrawsNothing) {
    // A font outside an engine has no drawing interface to reach and must simply return.
    TZelFont loose;
    loose.SetMetrics(kEvenMetrics);
    loose.DrawText(0, 0, 0, 255, u"AB", "", 0, 0, 0);

    ASSERT_EQ(engine_.AddObject("Bare", "", "TZelFont"), 0);
    auto& bare = dynamic_cast<TZelFont&>(*engine_.GetObjectByName("Bare"));
    bare.DrawText(0, 0, 0, 255, u"AB", "", 0, 0, 0);
    EXPECT_EQ(bare.GetTextWidth(u"AB"), 0);
    EXPECT_TRUE(TakeRuns().empty());

    TZelFont& font = Load(FontXml("T", kEvenMetrics));
    engine_.Graphic.reset();
    font.DrawText(0, 0, 0, 255, u"AB", "", 0, 0, 0);
    EXPECT_TRUE(TakeRuns().empty());
}

TEST_F(FontTest, ACharacterIsPresentWhenItIsTheSpaceOrHasAnEntry) {
    // "A" is described first, so its entry is 0 like that of every code not described.
    TZelFont& font = Load(FontXml("T", "65:0:0:0:5:0,66:6:0:0:5:0"));
    // The space counts as present even though these metrics do not describe it.
    EXPECT_TRUE(font.HasChar(u' '));
    EXPECT_FALSE(font.HasChar(u'A'));
    EXPECT_TRUE(font.HasChar(u'B'));
    EXPECT_FALSE(font.HasChar(u'C'));
    // Only the first character decides: BZ passes, ZB does not, and an empty text has none.
    EXPECT_TRUE(FontHasChar(font, u"BZ"));
    EXPECT_FALSE(FontHasChar(font, u"ZB"));
    EXPECT_FALSE(FontHasChar(font, u""));
}

TEST_F(FontTest, WrapTextFollowsTheGreedyRules) {
    // Every character 10 pixels wide.
    Load(FontXml("W", "32:0:0:0:10:0"));
    // Letters are 10 wide too because they fall back on description zero, here the space.
    struct Case {
        std::u16string text;
        std::int32_t maxWidth;
        std::u16string wrapped;
    };
    const Case cases[] = {
        {u"ab cd", 100, u"ab cd"},                   // everything fits; the last character closes it
        {u"abc def gh", 50, u"abc \r\ndef \r\ngh"},  // full lines keep their trailing blank
        {u"abcdef", 30, u"ab\r\ncd\r\nef"},          // a word wider than the width is cut
        {u"ab ", 100, u"ab "},                       // a blank as the last character
        {u"a", 100, u"a"},
        {u"", 100, u""},
    };
    // For abcdef at 30, the third letter would bring the line to exactly 30 and already moves to
    // the next one, so the pieces are two letters long.
    for (const auto& c : cases)
        EXPECT_EQ(engine_.WrapText("W", c.maxWidth, c.text), c.wrapped) << c.maxWidth << " " << c.text.size();
    // An unknown font gives an empty text, not the text unwrapped.
    EXPECT_EQ(engine_.WrapText("NoSuchFont", 100, u"ab cd"), u"");
}

}  // namespace
}  // namespace zel
