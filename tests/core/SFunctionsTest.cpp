/*
 * Pins down the exact results of the small helper functions for text, integer lists, weighted
 * random choice and geometry. Most tests are tables of input and expected result walked by one
 * loop, with the input added to the failure message. Many rows hold malformed, empty or extreme
 * input, because callers get a defined value there and usually no error. The random test sets the
 * global seed itself, so its results do not depend on tests run before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelRandom.h"

namespace zel {
namespace {

// Reading skips leading blanks, takes a sign, then a hex prefix, and stops at the first character
// that does not fit. A sign must touch its number, so "- 5" gives 0.
TEST(SFunctionsText, IntVal) {
    const struct {
        const char* text;
        // A digit that would overflow is dropped, not clamped: 2147483648 gives 214748364. Hex may
        // fill all 32 bits, so $FFFFFFFF is -1, and $123456789 stops after eight digits.
        std::int32_t value;
    } cases[] = {
        {" 42px", 42},
        {"-5 ", -5},
        {"$1F", 31},
        {"x1F", 31},
        {"X1f", 31},
        {"0x1F", 31},
        {"0X1f", 31},
        {"  -0x10", -16},
        {"+7", 7},
        {"", 0},
        {"px", 0},
        {"- 5", 0},
        {"12,5", 12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        // Reading stops before a digit that would leave 32 bits.
        {"21474836479", 2147483647},
        {"2147483648", 214748364},
        {"-21474836489", -2147483647 - 1},
        {"$FFFFFFFF", -1},
        {"$123456789", 0x12345678},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntVal(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(StrToIntVal(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(SFunctionsText, StrToPointAndRect) {
    const struct {
        const char* text;
        // A lone number goes to Y, not X: "5" gives {0, 5}. Numbers after the second are ignored.
        TPoint point;
    } points[] = {{"12, -7", {12, -7}}, {"5", {0, 5}}, {"", {0, 0}}, {"3,", {3, 0}}, {"1,2,3", {1, 2}}};
    for (const auto& c : points) EXPECT_EQ(StrToPoint(c.text), c.point) << '"' << c.text << '"';

    const struct {
        const char* text;
        // The first number is Left and the last part is Bottom when some are missing: "1,2" gives
        // {1, 0, 0, 2}, and "7" alone sets Bottom.
        TRect rect;
    } rects[] = {
        {"10,20,110,220", {10, 20, 110, 220}},
        {"1,2", {1, 0, 0, 2}},
        {" -1, 2 ,3,4x", {-1, 2, 3, 4}},
        {"", {0, 0, 0, 0}},
        {"7", {0, 0, 0, 7}},
    };
    for (const auto& c : rects) EXPECT_EQ(StrToRect(c.text), c.rect) << '"' << c.text << '"';
}

TEST(SFunctionsText, StrToPointsAndIntegers) {
    const struct {
        const char* text;
        // Only closed parentheses make a point; text outside them is skipped. Inside them a lone
        // number goes to Y, as with StrToPoint.
        TPoints points;
    } cases[] = {
        {"(10,20)(30,40)", {{10, 20}, {30, 40}}},
        {"(1,2) (3,4)x", {{1, 2}, {3, 4}}},
        {"(5)", {{0, 5}}},
        {"1,2", {}},
        {"(1,2", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(StrToPoints(c.text), c.points) << '"' << c.text << '"';

    // A word that is no number still takes a place in the list, as 0, so positions match the words
    // of the text.
    EXPECT_EQ(StrToIntegers(" 1 2\t-3  x $10 "), (TIntegers{1, 2, -3, 0, 16}));
    EXPECT_TRUE(StrToIntegers(" \t ").empty());
}

TEST(SFunctionsText, WordsAndAttributes) {
    EXPECT_EQ(GetWord("  alpha\tbeta gamma", 2), "beta");
    EXPECT_EQ(GetWord("  alpha\tbeta gamma", 3), "gamma");
    // Words count from 1. Asking past the last one gives the marker "%&", while asking for word 0
    // gives an empty text.
    EXPECT_EQ(GetWord("alpha", 2), "%&");
    EXPECT_EQ(GetWord("alpha", 0), "");
    EXPECT_EQ(WordCount(""), 0);
    EXPECT_EQ(WordCount(" a  b "), 2);
    EXPECT_EQ(WordCount("a %& b"), 1);  // a word "%&" ends the count

    const struct {
        const char* text;
        const char* name;
        // The name may be the end of a longer one, so "Sound" finds MySound. Case counts, the
        // value must stand between two quotes, and it is returned without decoding references.
        const char* value;
    } attributes[] = {
        {"Sound=\"click\" Loop=\"1\"", "Loop", "1"},
        {"MySound=\"x\"", "Sound", "x"},
        {"Loop=1", "Loop", ""},
        {"Loop=\"1", "Loop", ""},
        {"loop=\"1\"", "Loop", ""},
        {"A=\"&amp;\"", "A", "&amp;"},
    };
    for (const auto& c : attributes)
        EXPECT_EQ(GetAttributeFromText(c.text, c.name), c.value) << c.text << " / " << c.name;
}

TEST(SFunctionsText, SplitString) {
    using Parts = std::vector<std::string>;
    const struct {
        const char* text;
        char delimiter;
        // With this set, blanks at the ends and the outer parentheses are removed first, even if
        // only one of the two is there. Blanks after a delimiter stay, as in " 2".
        bool inParens;
        // An empty text has no parts, but a lone delimiter has two empty ones.
        Parts parts;
    } cases[] = {
        {"1,2,,3", ',', false, {"1", "2", "", "3"}},
        {" ( 1, 2 ) ", ',', true, {"1", " 2"}},
        {"a;", ';', false, {"a", ""}},
        {";a", ';', false, {"", "a"}},
        {",", ',', false, {"", ""}},
        {"x", ',', false, {"x"}},
        {"", ',', false, {}},
        {"( )", ',', true, {}},
        {"a,b)", ',', true, {"a", "b"}},
        {"(a,b", ',', true, {"a", "b"}},
        {"1,2", ';', false, {"1,2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitString(c.text, c.delimiter, c.inParens), c.parts) << '"' << c.text << '"';
}

TEST(SFunctionsText, ListLines) {
    using Lines = std::vector<std::string>;
    const struct {
        const char* list;
        // Text made only of blanks and line ends gives no lines, yet an empty line after a real
        // one is kept.
        Lines lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},  // a final line end opens no further line
        {"a\nb", {"a", "b"}},        // a lone LF ends a line too
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\rb", {"a\rb"}},  // only a CR before a LF is dropped
        {" \r\n\t", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ListLines(c.list), c.lines) << '"' << c.list << '"';
}

TEST(SFunctionsEscapes, BothWays) {
    const struct {
        std::u16string wide;
        // The limit counts characters of the escaped text. With 9, the two letters before the
        // accent are within 9 - 7 = 2, so the escape is written and the result is 8 long.
        int maxLen;
        const char* text;
    } out[] = {
        {u"Zo\u00e9", 100, "Zo&#233;"},
        {u"Zo\u00e9", 7, "Zo"},  // the escape needs at most MaxLen - 7 = 0 characters before it
        {u"Zo\u00e9", 9, "Zo&#233;"},
        {u"abc", 2, "ab"},
        {u"\u4e2d", 7, "&#20013;"},  // a five-digit last escape passes the limit by one
        {u"a\u0410b", 100, "a&#1040;b"},
        {u"", 5, ""},
    };
    for (const auto& c : out) EXPECT_EQ(WideToEscapedText(c.wide, c.maxLen), c.text) << c.text;

    const struct {
        const char* text;
        // A reference is decoded only if it is decimal, closed by ";" and fits 16 bits; anything
        // else stays as it was written. Leading zeros are accepted.
        std::u16string wide;
    } in[] = {
        {"Zo&#0233;", u"Zo\u00e9"},
        {"Zo&#233;", u"Zo\u00e9"},
        {"&#233;x", u"\u00e9x"},  // nothing after a short escape is lost
        {"&#20013;", u"\u4e2d"},
        {"&#65535;", u"\uffff"},
        {"&#65536;", u"&#65536;"},
        {"&#123456;", u"&#123456;"},
        {"&#233", u"&#233"},
        {"&#;", u"&#;"},
        {"&#x41;", u"&#x41;"},
        {"&&#65;", u"&A"},
        {"\x80 &#8364;", u"\u20ac \u20ac"},  // plain bytes by the 8-bit code page
    };
    for (const auto& c : in) EXPECT_EQ(EscapedTextToWide(c.text), c.wide) << c.text;

    EXPECT_EQ(EscapedTextToWide(WideToEscapedText(u"Zo\u00e9 \u4e2d", 100)), u"Zo\u00e9 \u4e2d");
}

TEST(SFunctionsArrays, DeleteAndFind) {
    TIntegers a{1, 2, 3};
    // Positions outside the list are ignored, and so is any deletion from an empty one.
    IntegersDelete(5, a);
    IntegersDelete(-1, a);
    EXPECT_EQ(a, (TIntegers{1, 2, 3}));
    IntegersDelete(1, a);
    EXPECT_EQ(a, (TIntegers{1, 3}));
    TIntegers empty;
    IntegersDelete(0, empty);
    EXPECT_TRUE(empty.empty());

    // The list is now {1, 3, 1}, so the search below must return the first match, 0.
    IntegersAdd(a, 1);
    EXPECT_EQ(IntegersIndexOf(a, 1), 0);
    EXPECT_EQ(IntegersIndexOf(a, 9), -1);
    EXPECT_TRUE(IntegersContain(3, a));
    EXPECT_FALSE(IntegersContain(2, a));

    TPoints p{{1, 1}, {2, 2}};
    // Position 2 is one past the end and removes nothing.
    PointsDelete(p, 2);
    EXPECT_EQ(p.size(), 2u);
    PointsDelete(p, 0);
    PointsAdd(p, {3, 3});
    EXPECT_EQ(p, (TPoints{{2, 2}, {3, 3}}));
}

TEST(SFunctionsArrays, SortIntegers) {
    TIntegers a{3, 1, 2}, b{30, 10, 20};
    // The first flag chooses ascending order; the second says whether the partner array moves
    // along. Descending turns {3, 1, 2} into {3, 2, 1} and carries {30, 10, 20} to {30, 20, 10}.
    SortIntegers(a, false, b, true);
    EXPECT_EQ(a, (TIntegers{3, 2, 1}));
    EXPECT_EQ(b, (TIntegers{30, 20, 10}));

    SortIntegers(a, true, b, false);
    // Here the partner flag is false, so only the first array changes.
    EXPECT_EQ(a, (TIntegers{1, 2, 3}));
    EXPECT_EQ(b, (TIntegers{30, 20, 10}));

    // Equal elements are never exchanged: the partners end where this exact sequence puts them.
    TIntegers c{1, 2, 2}, d{10, 20, 21};
    SortIntegers(c, false, d, true);
    EXPECT_EQ(c, (TIntegers{2, 2, 1}));
    EXPECT_EQ(d, (TIntegers{20, 21, 10}));

    // A partner array shorter than A is refused before anything moves.
    TIntegers e{1, 2, 3}, shortB{7};
    EXPECT_THROW(SortIntegers(e, false, shortB, true), EZelError);
    EXPECT_EQ(e, (TIntegers{1, 2, 3}));
}

TEST(SFunctionsArrays, RandomWeightedIndex) {
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        SetRandSeed(seed * 7919u);
        // An entry of weight 0 must never be chosen, whatever the seed, so index 1 is the only
        // possible result.
        EXPECT_EQ(RandomWeightedIndex({0, 5, 0}), 1);
    }

    // One draw below the sum of the weights.
    SetRandSeed(4242);
    // The same seed is used twice to learn the draw in advance. The weights add up to 10: draws 0
    // to 2 fall to the first entry and 3 to 9 to the second.
    const std::uint32_t draw = RandomBelow(10);
    SetRandSeed(4242);
    EXPECT_EQ(RandomWeightedIndex({3, 7}), draw < 3 ? 0 : 1);
    // The seed has moved by one step of the generator, modulo 2^32, so the choice used exactly one
    // random number. More draws would shift everything random that follows.
    EXPECT_EQ(RandSeed(), 4242u * 134775813u + 1u);

    for (const TIntegers& weights : {TIntegers{}, TIntegers{0, 0, 0}}) {
        // Caught by hand because the text of the error is checked too; ADD_FAILURE reports the
        // case where nothing is thrown.
        try {
            RandomWeightedIndex(weights);
            ADD_FAILURE() << "no error for " << weights.size() << " weights";
        } catch (const EZelError& e) {
            EXPECT_STREQ(e.what(), "Generating integer from nul array!");
        }
    }
}

TEST(SFunctionsGeometry, PointDistance) {
    const struct {
        TPoint a, b;
        // The result is rounded to the nearest whole number: the root of 2, 1.414, gives 1 and the
        // root of 13, 3.606, gives 4.
        std::int32_t distance;
    } cases[] = {
        {{0, 0}, {3, 4}, 5},
        {{0, 0}, {1, 1}, 1},
        {{0, 0}, {2, 3}, 4},  // 3.606
        {{5, 5}, {5, 5}, 0},
        {{-3, 0}, {0, -4}, 5},
        {{0, 0}, {100000, 100000}, 141421},               // the squares leave 32 bits
        {{-1000000000, 0}, {1000000000, 0}, 2000000000},  // so does the difference
        // Squares of differences beyond 3,037,000,499 leave 64 bits; the result is capped.
        {{-2147483647 - 1, 0}, {2147483647, 0}, 2147483647},
        {{-2147483647 - 1, -2147483647 - 1}, {2147483647, 2147483647}, 2147483647},
        {{-2147483647 - 1, 0}, {2147483647, 100000}, 2147483647},  // a wrapped sum would be small
        {{0, -2147483647 - 1}, {0, 2147483647}, 2147483647},
        {{-1000000000, -1000000000}, {500000000, 1000000000}, 2147483647},  // 2.5e9 before the cap
        {{-1500000000, 0}, {0, 0}, 1500000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointDistance(c.a, c.b), c.distance) << c.b.X << "," << c.b.Y;
        // The order of the two points must not matter, not even at the extremes.
        EXPECT_EQ(PointDistance(c.b, c.a), c.distance) << c.b.X << "," << c.b.Y;
    }
}

TEST(SFunctionsGeometry, PointInRectAndRectsOverlap) {
    // Points on the edges count as inside, right and bottom included.
    EXPECT_TRUE(PointInRect({0, 0, 10, 10}, {10, 10}));
    EXPECT_TRUE(PointInRect({0, 0, 10, 10}, {0, 0}));
    EXPECT_FALSE(PointInRect({0, 0, 10, 10}, {11, 10}));
    EXPECT_FALSE(PointInRect({0, 0, 10, 10}, {5, -1}));

    const struct {
        TRect a, b;
        // Touching counts as overlapping. A top above 0 does not rule an overlap out when a corner
        // lies inside the other rectangle: the last pair overlaps through the corner (5, 5).
        bool overlap;
    } cases[] = {
        {{0, 10, 100, 20}, {40, 0, 60, 100}, true},    // a cross, no corner inside the other
        {{0, 10, 100, 20}, {40, -5, 60, 700}, false},  // the crossing leaves the 0..600 band
        {{0, 0, 10, 10}, {10, 10, 20, 20}, true},      // touching corners
        {{0, 0, 10, 10}, {5, 10, 8, 30}, true},        // touching edges
        {{0, 0, 10, 10}, {20, 20, 30, 30}, false},
        {{0, 0, 100, 100}, {10, 10, 20, 20}, true},  // one inside the other
        {{0, 0, 10, 10}, {5, -5, 20, 5}, true},      // only (B.Left, B.Bottom) inside A
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RectsOverlap(c.a, c.b), c.overlap) << c.b.Left << "," << c.b.Top;
        // Each pair is tried both ways round, since a corner test of one rectangle against the
        // other could depend on the order.
        EXPECT_EQ(RectsOverlap(c.b, c.a), c.overlap) << c.b.Left << "," << c.b.Top;
    }
}

}  // namespace
}  // namespace zel
