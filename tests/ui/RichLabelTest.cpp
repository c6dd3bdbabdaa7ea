#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZelText.h"
#include "tests/ui/PublishedTable.h"
#include "tests/ui/UiFixture.h"
#include "ui/ZelRichLabel.h"

namespace zel {
namespace {

// The test font: blank 4, "i" 3, "m" 9, digits 6, capitals 7, other letters and signs 5; height 12.
struct TWord {
    std::string Text;
    std::int32_t X, Y, Colour;
    friend bool operator==(const TWord&, const TWord&) = default;
};

void PrintTo(const TWord& W, std::ostream* Out) {
    *Out << "{\"" << W.Text << "\", " << W.X << ", " << W.Y << ", " << W.Colour << "}";
}

class RichLabel : public testing::UiFixture {
protected:
    // A rich label of Width x 100 in colour 1 (hover colour 2) with Caption set last.
    TZelRichLabel& Make(std::int32_t W, const std::string& Caption, TTextAlignment Alignment = taLeft) {
        TZelRichLabel& l = *host_.Add<TZelRichLabel>("R" + std::to_string(serial_++), "TZelRichLabel");
        l.Color = 1;
        l.MouseOverColor = 2;
        l.Alignment = Alignment;
        l.SetHeight(100);
        l.SetWidth(W);
        l.SetCaption(Caption);
        return l;
    }
    static std::vector<TWord> Words(const TZelRichLabel& L) {
        std::vector<TWord> words;
        for (const TTextBlock& b : L.RichBlocks) words.push_back({Utf16ToUtf8(b.Text), b.X, b.Y, b.Color});
        return words;
    }
    int serial_ = 0;
};

TEST_F(RichLabel, EveryPublishedPropertyInOrderByLowerCaseName) {
    Graphic().Pictures["pic"] = {10, 8};
    std::vector<testing::TPublishedRow> rows = testing::InterfaceObjectRows("L");
    for (const auto& row : testing::LabelRows()) rows.push_back(row);
    rows.push_back({"LinkColor", "255", ""});
    rows.push_back({"LinkMouseOverColor", "65280", ""});
    testing::ExpectPublishedTable(*host_.Add<TZelRichLabel>("L", "TZelRichLabel"), rows);
    EXPECT_TRUE(log_.Errors().empty());
}

struct TLayoutCase {
    const char* Markup;
    std::int32_t Width;
    TTextAlignment Alignment;
    std::vector<TWord> Expected;
};

TEST_F(RichLabel, MarkupLaysOutIntoWords) {
    const std::vector<TLayoutCase> cases{
        // Colours are $BBGGRR; blanks after a closing tag are the previous word's gap.
        {"{$FF}red{/$} plain", 200, taLeft, {{"red", 0, 0, 255}, {"plain", 19, 0, 1}}},
        {"{$FF0000}blue", 200, taLeft, {{"blue", 0, 0, 0xFF0000}}},
        // Escapes, and a single "}" as an ordinary character.
        {"a{{b}}c", 200, taLeft, {{"a{b}c", 0, 0, 1}}},
        {"a}b", 200, taLeft, {{"a}b", 0, 0, 1}}},
        // Blanks at the start are dropped.
        {"   ab", 200, taLeft, {{"ab", 0, 0, 1}}},
        // No line end is reached: the alignment does not apply.
        {"one two", 200, taCenter, {{"one", 0, 0, 1}, {"two", 19, 0, 1}}},
        // Centred, right-aligned: 200 - (15 + 4 + 15) = 166 to share.
        {"{Center}one two{/Center}", 200, taLeft, {{"one", 83, 0, 1}, {"two", 102, 0, 1}}},
        {"{Right}one two{/Right}x", 200, taLeft, {{"one", 166, 0, 1}, {"two", 185, 0, 1}, {"x", 0, 12, 1}}},
        // A wrap closes the line by the label's alignment.
        {"aa bb cc", 30, taRight, {{"aa", 6, 0, 1}, {"bb", 20, 0, 1}, {"cc", 0, 12, 1}}},
        // Justified: the wrapped line reaches the right edge (41), the last line stays left.
        {"{Justify}aa bb cc dd ee{/Justify}",
         41,
         taLeft,
         {{"aa", 0, 0, 1}, {"bb", 15, 0, 1}, {"cc", 31, 0, 1}, {"dd", 0, 12, 1}, {"ee", 14, 12, 1}}},
        // A word wider than the width is cut where a character no longer fits.
        {"abcdefgh", 20, taLeft, {{"abcd", 0, 0, 1}, {"efgh", 0, 12, 1}}},
        // Line breaks, with a gap; a horizontal gap after a word.
        {"a{BR/}b{BR 20/}c", 200, taLeft, {{"a", 0, 0, 1}, {"b", 0, 12, 1}, {"c", 0, 32, 1}}},
        {"a{HR 6/}b", 200, taLeft, {{"a", 0, 0, 1}, {"b", 11, 0, 1}}},
        // A table: a left cell moved by its tab position, a right cell ending at its tab.
        {"x{Table}{TLeft 10/}a{TRight 100/}bb{/Table}c",
         200,
         taLeft,
         {{"x", 0, 0, 1}, {"a", 10, 12, 1}, {"bb", 90, 12, 1}, {"c", 0, 24, 1}}},
        // Markup the layout cannot place: a "{" without "}" is text, extra closing tags, a gap
        // before the first word and a link end without a link are ignored (each paragraph end still
        // starts a line).
        {"a {b c", 200, taLeft, {{"a", 0, 0, 1}, {"{b", 9, 0, 1}, {"c", 23, 0, 1}}},
        {"{/$}{/$}{/Center}{/Left}x{/$}y", 200, taLeft, {{"x", 0, 24, 1}, {"y", 5, 24, 1}}},
        {"{HR 5/}{/Link}a", 200, taLeft, {{"a", 0, 0, 1}}},
        // A single character wider than the width stands alone on its line; so does every
        // character when no width is left.
        {"mm", 4, taLeft, {{"m", 0, 0, 1}, {"m", 0, 12, 1}}},
        {"ab", -3, taLeft, {{"a", 0, 0, 1}, {"b", 0, 12, 1}}},
    };
    for (const TLayoutCase& c : cases) {
        const TZelRichLabel& l = Make(c.Width, c.Markup, c.Alignment);
        EXPECT_EQ(Words(l), c.Expected) << c.Markup;
    }
}

TEST_F(RichLabel, TagsSetHoverAndDisabledColoursAndTheWordsGapAndWidth) {
    const TZelRichLabel& l = Make(200, "{MO$10}{D$20}ab  {/MO$}{/D$}c");
    ASSERT_EQ(l.RichBlocks.size(), 2u);
    const TTextBlock& ab = l.RichBlocks[0];
    EXPECT_EQ(ab.MouseOverColor, 16);
    EXPECT_EQ(ab.DisabledColor, 32);
    EXPECT_EQ(ab.Width, 10);
    EXPECT_EQ(ab.SpaceCount, 2);
    EXPECT_EQ(ab.SpaceWidth, 8);
    EXPECT_EQ(l.RichBlocks[1].MouseOverColor, 2);
    EXPECT_EQ(l.RichBlocks[1].DisabledColor, l.DisabledColor);
}

TEST_F(RichLabel, WordsAreDrawnInTheColourOfTheLabelsState) {
    TZelRichLabel& l = Make(200, "{$FF}red{/$} plain");
    auto colours = [&] {
        Graphic().Runs.clear();
        l.Draw("");
        std::vector<std::uint32_t> drawn;
        for (const auto& run : Graphic().Runs) drawn.push_back(run.Color);
        return drawn;
    };
    EXPECT_EQ(colours(), (std::vector<std::uint32_t>{255, 1}));
    l.Hover = true;
    EXPECT_EQ(colours(), (std::vector<std::uint32_t>{255, 2}));
    l.Enabled = false;
    EXPECT_EQ(colours(), (std::vector<std::uint32_t>{8421504, 8421504}));
}

TEST_F(RichLabel, LayoutMovesTheWordsDownAndTheShadowComesFirst) {
    TZelRichLabel& l = Make(200, "ab{BR/}cd");
    l.MoveTo(100, 50);
    l.SetTextShiftLeft(3);
    l.Layout = tlBottom;
    l.Shadow = true;
    l.ShadowColor = 9;
    Graphic().Runs.clear();
    l.Draw("");
    // The last word's line ends at 24: 100 - 24 lower.
    std::vector<std::pair<TPoint, std::uint32_t>> runs;
    for (const auto& run : Graphic().Runs) runs.push_back({run.Points.front(), run.Color});
    const std::vector<std::pair<TPoint, std::uint32_t>> expected{
        {{104, 127}, 9}, {{104, 139}, 9}, {{103, 126}, 1}, {{103, 138}, 1}};
    EXPECT_EQ(runs, expected);
}

TEST_F(RichLabel, ALinkIsAnEmptyWordWithAWidgetThatQueuesItsScriptOnPress) {
    TZelRichLabel& l = *host_.Add<TZelRichLabel>("R", "TZelRichLabel");
    l.MoveTo(100, 50);
    l.LinkColor = 77;
    l.SetCaption("go {Link Action ExecMethod Method=\"X\";}press here{/Link} now");
    const std::vector<TWord> words{{"go", 0, 0, 0}, {"", 14, 0, 0}, {"now", 67, 0, 0}};
    EXPECT_EQ(Words(l), words);
    EXPECT_EQ(l.RichBlocks[1].Width, 49);
    ASSERT_EQ(l.Links.size(), 1u);
    const TZelLabel& link = *l.Links[0];
    EXPECT_EQ(link.GetCaption(), "press here");
    EXPECT_EQ(link.Color, 77);
    EXPECT_EQ(link.ScreenX, 114);
    EXPECT_EQ(link.ScreenY, 50);
    EXPECT_EQ(link.Width, 49);
    EXPECT_EQ(link.Height, 12);
    EXPECT_TRUE(link.Name().empty());
    EXPECT_EQ(host_.GetObjectByName(""), nullptr);

    // A press beside the link queues nothing; one on it queues its script.
    l.MouseDown(nullptr, mbLeft, {}, 105, 55);
    EXPECT_TRUE(host_.Scripts.empty());
    l.MouseDown(nullptr, mbLeft, {}, 120, 55);
    ASSERT_EQ(host_.Scripts.size(), 1u);
    EXPECT_EQ(host_.Scripts[0].Script, "ExecMethod Method=\"X\";");

    // The link is drawn with the words; a new layout replaces it.
    l.SetCaption("plain");
    EXPECT_TRUE(l.Links.empty());
}

TEST_F(RichLabel, TheFontTagNamesTheLinksFont) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {"{Font Other rest}{Link Action x}a{/Link}", "Other"},
        {"{Font Other}{Link Action x}a{/Link}", "Other"},
        {"{Font Other}{/F}{Link Action x}a{/Link}", "ZelUnicode"},
    };
    for (const auto& [markup, font] : cases) {
        const TZelRichLabel& l = Make(200, markup);
        ASSERT_EQ(l.Links.size(), 1u) << markup;
        EXPECT_EQ(l.Links[0]->FontName, font) << markup;
    }
}

TEST_F(RichLabel, ALinkWiderThanTheWidthStaysOneWord) {
    const TZelRichLabel& l = Make(20, "{Link Action x}abcdefgh{/Link}");
    ASSERT_EQ(l.RichBlocks.size(), 1u);
    EXPECT_EQ(l.RichBlocks[0].Width, 40);
    EXPECT_EQ(l.RichBlocks[0].Color, 0);
}

TEST_F(RichLabel, ABadTagNumberKeepsTheWordsBeforeAndIsLogged) {
    TZelRichLabel& l = Make(200, "");
    EXPECT_FALSE(host_.SetObjectProperty(l.Name(), "Caption", "a{BR x/}b"));
    EXPECT_EQ(Words(l), (std::vector<TWord>{{"a", 0, 0, 1}}));
    EXPECT_FALSE(log_.Errors().empty());
}

TEST_F(RichLabel, CaptionLineBreaksAndTabsBecomeBlanksAndNothingIsLaidOutWithoutWidth) {
    TZelRichLabel& l = Make(200, "a\r\nb\tc");
    EXPECT_EQ(l.GetCaption(), "a b c");
    EXPECT_EQ(l.RichBlocks.size(), 3u);
    l.SetWidth(0);
    EXPECT_TRUE(l.RichBlocks.empty());
}

// A host that remembers every object it was told is leaving.
class TForgettingHost : public testing::TFakeHost {
public:
    void ForgetObject(const TZelObject* Dying) override {
        Forgotten.push_back(Dying);
        TFakeHost::ForgetObject(Dying);
    }
    std::vector<const TZelObject*> Forgotten;
};

TEST_F(RichLabel, TheEngineIsToldWhenALinkWidgetIsFreed) {
    TForgettingHost host;
    testing::AddTestFont(host.Fonts);
    TZelRichLabel& l = *host.Add<TZelRichLabel>("R", "TZelRichLabel");
    l.SetCaption("{Link Action x}a{/Link} {Link Action y}b{/Link}");
    ASSERT_EQ(l.Links.size(), 2u);
    const std::vector<const TZelObject*> links{l.Links[0].get(), l.Links[1].get()};
    host.Forgotten.clear();
    l.SetCaption("plain");
    EXPECT_EQ(host.Forgotten, links);
    host.Clear();
    host.Fonts.Clear();
}

}  // namespace
}  // namespace zel
