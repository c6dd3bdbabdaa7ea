/*
 * Checks the text helpers against expected results: texts to integers and booleans, one-based
 * copying, deleting and inserting, and conversion between UTF-8 and UTF-16. The Try forms answer a
 * refused text with an empty optional where the plain forms throw EZelError, so one table row can
 * hold both to the same rule. The tests share no state, and those that walk a table print the
 * row's input when a check fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/ZelGuard.h"
#include "core/ZelText.h"

namespace zel {
namespace {

// The range depends on the notation. Decimal must fit a signed 32-bit integer, so 2147483648 is
// refused; dollar hex may fill all 32 bits and is read as a signed pattern, so $80000000 is
// INT32_MIN and $FFFFFFFF is -1. $100000000 needs a 33rd bit and is refused.
TEST(ZelText, StrToIntTakesDecimalAndDollarHexOnly) {
    struct Case {
        const char* Text;
        std::optional<std::int32_t> Value;
    };
    const Case cases[] = {
        {"0", 0},
        {"13", 13},
        {"+7", 7},
        {"-42", -42},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"$FF", 255},
        {"$ff", 255},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"$100000000", std::nullopt},
        {"$", std::nullopt},
        {"$G", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TryStrToInt(c.Text), c.Value) << c.Text;
        if (c.Value) {
            EXPECT_EQ(StrToInt(c.Text), *c.Value) << c.Text;
        } else {
            EXPECT_THROW(StrToInt(c.Text), EZelError) << c.Text;
        }
    }
}

TEST(ZelText, StrToBoolTakesWordsInAnyCaseOrNumbers) {
    struct Case {
        const char* Text;
        std::optional<bool> Value;
    };
    // A number is true when it is not zero, so -1 is true and $0 is false. Blanks are not trimmed.
    const Case cases[] = {
        {"true", true}, {"TRUE", true}, {"False", false},      {"0", false},       {"1", true},
        {"-1", true},   {"$0", false},  {"yes", std::nullopt}, {"", std::nullopt}, {" true", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TryStrToBool(c.Text), c.Value) << c.Text;
        if (!c.Value) {
            EXPECT_THROW(StrToBool(c.Text), EZelError) << c.Text;
        }
    }
}

TEST(ZelText, OneBasedWalksClampToTheText) {
    const std::string abc = "abcde";
    struct CopyCase {
        std::int64_t Index, Count;
        const char* Result;
    };
    // An index below 1 moves to 1 without shortening the count: (0, 2) still gives two characters.
    // A count past the end is cut, so (4, 10) gives "de".
    const CopyCase copies[] = {{1, 2, "ab"}, {0, 2, "ab"}, {-5, 1, "a"}, {4, 10, "de"},
                               {5, 1, "e"},  {6, 1, ""},   {2, 0, ""},   {2, -1, ""}};
    for (const CopyCase& c : copies)
        EXPECT_EQ(CopyText(abc, c.Index, c.Count), c.Result) << c.Index << "," << c.Count;

    struct DeleteCase {
        std::int64_t Index, Count;
        const char* Result;
    };
    // Unlike copying, deleting does not pull index 0 up to 1: the text stays whole.
    const DeleteCase deletes[] = {
        {2, 2, "ade"}, {4, 99, "abc"}, {0, 1, "abcde"}, {6, 1, "abcde"}, {1, 0, "abcde"}};
    for (const DeleteCase& c : deletes) {
        std::string s = abc;
        DeleteText(s, c.Index, c.Count);
        EXPECT_EQ(s, c.Result) << c.Index << "," << c.Count;
    }

    struct InsertCase {
        std::int64_t Index;
        const char* Result;
    };
    // Index 6 is the place just after the fifth character; larger ones append as well.
    const InsertCase inserts[] = {
        {1, "XYabcde"}, {0, "XYabcde"}, {3, "abXYcde"}, {6, "abcdeXY"}, {99, "abcdeXY"}};
    for (const InsertCase& c : inserts) {
        std::string s = abc;
        InsertText(std::string("XY"), s, c.Index);
        EXPECT_EQ(s, c.Result) << c.Index;
    }
    // Wide text walks the same way.
    std::u16string w = u"\u00e9t\u00e9";
    DeleteText(w, 2, 1);
    EXPECT_EQ(w, u"\u00e9\u00e9");
    EXPECT_EQ(CopyText(std::u16string(u"\u20ac12"), 2, 5), u"12");
}

TEST(ZelUtf, DecodingKeepsBasicPlaneCharactersAndDropsTheRest) {
    struct Case {
        std::string Text;
        std::u16string Wide;
    };
    // Some literals are split because a hex escape swallows every hex digit after it: "\x80b"
    // would be read as one escape.
    const Case cases[] = {
        {"abc", u"abc"},
        {"\xC3\xA9", u"\u00e9"},
        {"\xE2\x82\xAC", u"\u20ac"},
        {"\xEF\xBF\xBF", u"\uffff"},
        // A character beyond 16 bits is dropped whole.
        {"a\xF0\x9F\x98\x80"
         "b",
         u"ab"},
        // Encoded surrogates, overlong forms and code points past U+10FFFF are dropped.
        {"\xED\xA0\x80x", u"x"},
        {"\xC0\xAFx", u"x"},
        {"\xE0\x80\xAFx", u"x"},
        {"\xF4\x90\x80\x80x", u"x"},
        // Stray continuation bytes and bytes that begin nothing.
        {"\x80\xBFx\xFFy", u"xy"},
        // A sequence cut short: the byte that cut it is read afresh.
        {"\xC3"
         "a",
         u"a"},
        {"\xE2\x82"
         "\xC3\xA9",
         u"\u00e9"},
        {"\xE2\x82", u""},
        {"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.Text), c.Wide) << c.Text;
}

TEST(ZelUtf, EncodingWritesPairsWholeAndDropsLoneSurrogates) {
    EXPECT_EQ(Utf16ToUtf8(u"a\u00e9\u20ac"), "a\xC3\xA9\xE2\x82\xAC");
    // Encoding writes this character in four bytes although decoding drops it, so the two
    // directions are not inverse beyond 16 bits.
    EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    // Built from numbers because a string literal may not name a surrogate by its code point.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
    EXPECT_EQ(Utf16ToUtf8(lone), "ab");
    const char16_t highAtEnd[] = {u'a', 0xDBFF, 0};
    EXPECT_EQ(Utf16ToUtf8(highAtEnd), "a");
    // Every basic-plane character that is not a surrogate survives the round trip.
    std::u16string all;
    // The counter is wider than 16 bits, since a char16_t would wrap before reaching 0x10000.
    for (std::uint32_t c = 1; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF) all += static_cast<char16_t>(c);
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(all)), all);
}

}  // namespace
}  // namespace zel
