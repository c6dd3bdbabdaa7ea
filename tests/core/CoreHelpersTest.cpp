/*
 * Fixes the exact behaviour of the small helpers the engine builds on: memory streams, file
 * access, ASCII case, code pages, number text, random draws and guards. Each group calls the
 * helpers directly and compares results at their edges, such as clamped positions, saturated
 * integers and malformed numbers. The random cases share one global seed, so they set it first,
 * mostly through a scope that puts the old value back. The guard cases read what was logged
 * through a CapturedLog, which has to exist before the guarded call runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/CodePage.h"
#include "core/MemoryStream.h"
#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelRandom.h"
#include "platform/AsciiCase.h"
#include "platform/ZelFiles.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

TEST(CoreMemoryStream, ReadWriteSeekAndSize) {
    TMemoryStream s;
    s.Write("hello", 5);
    EXPECT_EQ(s.Size(), 5);
    EXPECT_EQ(s.Position(), 5);
    s.SetPosition(1);
    // The zeroed buffer supplies the terminator that the string comparison needs, as Read delivers
    // only the four bytes "ello".
    char buf[8] = {};
    EXPECT_EQ(s.Read(buf, 8), 4u);
    EXPECT_STREQ(buf, "ello");
    EXPECT_EQ(s.Read(buf, 1), 0u);
    s.SetPosition(3);
    // From position 3 the first two bytes replace "lo" and the third extends the stream from 5 to
    // 6 bytes.
    s.Write("LOW", 3);  // overwrites and grows
    EXPECT_EQ(s.RemainingText(), "");
    s.SetPosition(0);
    EXPECT_EQ(s.RemainingText(), "helLOW");
    s.SetPosition(6);
    // Shrinking below the position pulls the position back to the new end, so it never points past
    // the data.
    s.SetSize(2);
    EXPECT_EQ(s.Position(), 2);
    s.SetPosition(-5);
    EXPECT_EQ(s.Position(), 0);
    // Seeking is clamped to 0..Size; it does not enlarge the stream.
    s.SetPosition(99);
    EXPECT_EQ(s.Position(), 2);
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Position(), 0);
}

TEST(CoreFiles, WholeFileRoundTripAndErrors) {
    const testing::TempFolder folder;
    const fs::path& dir = folder.Dir();
    const std::string path = (dir / "a.bin").string();
    // The explicit length keeps the bytes after the NUL, and the CR LF shows that no line-ending
    // translation happens.
    const std::string data("a\0b\r\n", 5);
    WriteWholeFile(path, data);
    EXPECT_EQ(ReadWholeFileText(path), data);
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists((dir / "missing").string()));
    EXPECT_THROW(ReadWholeFile((dir / "missing").string()), EFileError);
    EXPECT_THROW(ReadWholeFile(dir.string()), EFileError);
    // Missing parent folders are an error; they are not created on the way.
    EXPECT_THROW(WriteWholeFile((dir / "no" / "such" / "x").string(), "x"), EFileError);
}

TEST(CoreFiles, AtomicWriteKeepsOldFileWhenInterrupted) {
    const testing::TempFolder folder;
    const fs::path& dir = folder.Dir();
    const std::string path = (dir / "Players.dat").string();
    AtomicWriteFile(path, "first");
    EXPECT_EQ(ReadWholeFileText(path), "first");
    // The callback throws before the new content takes the file's place, so the error reaches the
    // caller while the old file still reads "first".
    EXPECT_THROW(AtomicWriteFile(path, "second", [] { throw EFileError("power cut"); }), EFileError);
    EXPECT_EQ(ReadWholeFileText(path), "first");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Players.dat"}) << "no temporary file stays";
    AtomicWriteFile(path, "third");
    EXPECT_EQ(ReadWholeFileText(path), "third");
}

TEST(CoreAscii, CaseHelpersIgnoreNonAscii) {
    EXPECT_TRUE(SameText("Pers.XML", "pers.xml"));
    EXPECT_FALSE(SameText("\xC9", "\xE9"));  // only ASCII letters fold
    EXPECT_FALSE(SameText("ab", "abc"));
    EXPECT_EQ(AsciiLowerCase("AbC\xC9"), "abc\xC9");
    EXPECT_EQ(AsciiUpperCase("abz"), "ABZ");
    // By raw bytes 'B' (66) sorts before 'a' (97), so this order holds only when case is folded
    // first.
    EXPECT_LT(CompareText("apple", "Banana"), 0);
    EXPECT_EQ(CompareText("X", "x"), 0);
    // Names that compare equal must hash equal, or a hash table with case-insensitive keys would
    // miss entries.
    EXPECT_EQ(CaseInsensitiveHash{}("Name"), CaseInsensitiveHash{}("nAME"));
}

TEST(CoreCodePage, Windows1252AndByteForByte) {
    const std::string text = "Zo\xE9 \x80\x9F";
    const std::u16string wide = Cp1252ToWide(text);
    // 0x80 and 0x9F do not map to the code points of the same number here, unlike 0xE9.
    EXPECT_EQ(wide, u"Zo\u00E9 \u20AC\u0178");
    EXPECT_EQ(WideToCp1252(wide), text);
    // A character outside the code page becomes a question mark, so this direction can lose text.
    EXPECT_EQ(WideToCp1252(u"\u4E2D!"), "?!");
    // UTF-8 bytes carried one byte per character survive both ways, 0x80..0x9F included.
    const std::string utf8 = "\xC3\xA9\xE2\x82\xAC\x81";
    EXPECT_EQ(BytesToWide(utf8).size(), utf8.size());
    // Each byte becomes the code unit of equal value, so index 1 is simply 0xA9, not part of a
    // decoded character.
    EXPECT_EQ(BytesToWide(utf8)[1], u'\u00A9');
    EXPECT_EQ(WideToBytes(BytesToWide(utf8)), utf8);
}

TEST(CoreNumbers, RoundingAndSaturation) {
    struct Case {
        double in;
        std::int32_t round;
        std::int32_t trunc;
    };
    // Halves go to the even neighbour, so 1.5 and 2.5 both round to 2, while truncation drops the
    // fraction towards zero. Values beyond the 32-bit range stop at its limits. The lowest value
    // is written as a subtraction because 2147483648 does not fit an int.
    const Case cases[] = {{0.5, 0, 0},
                          {1.5, 2, 1},
                          {2.5, 2, 2},
                          {-0.5, 0, 0},
                          {-1.5, -2, -1},
                          {2.4999, 2, 2},
                          {1e12, 2147483647, 2147483647},
                          {-1e12, -2147483647 - 1, -2147483647 - 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToInt32(c.in), c.round) << c.in;
        EXPECT_EQ(SaturatingToInt32(c.in), c.trunc) << c.in;
    }
    // NaN compares false with both limits, so it needs a result of its own, which is 0.
    EXPECT_EQ(SaturatingToInt32(std::nan("")), 0);
    EXPECT_EQ(SaturatingToInt32(std::numeric_limits<double>::infinity()), 2147483647);
}

TEST(CoreNumbers, LocaleFreeText) {
    EXPECT_EQ(ParseInt32("-12"), -12);
    EXPECT_EQ(ParseInt32("+7"), 7);
    // The whole text must be a number: blanks, a lone sign, a fraction, a hex prefix and a value
    // one above the maximum are all refused, not partly read.
    for (const char* bad : {"", "+", "-", " 1", "1 ", "1.0", "2147483648", "+-1", "0x10"})
        EXPECT_FALSE(ParseInt32(bad).has_value()) << bad;
    EXPECT_EQ(ParseInt32("-2147483648"), -2147483647 - 1);
    // A minus sign is refused for unsigned values instead of wrapping round to 4294967295.
    EXPECT_FALSE(ParseUInt32("-1").has_value());
    EXPECT_EQ(ParseUInt32("4294967295"), 4294967295u);

    EXPECT_EQ(ParseFloat("2.5"), 2.5);
    // Digits on one side of the point are enough; a point with none is refused below.
    EXPECT_EQ(ParseFloat("-.5"), -0.5);
    EXPECT_EQ(ParseFloat("+3."), 3.0);
    EXPECT_EQ(ParseFloat("1e3"), 1000.0);
    EXPECT_EQ(ParseFloat("1.5E-1"), 0.15);
    // The decimal comma is refused whatever the locale, and an exponent needs digits both before
    // and after its letter.
    for (const char* bad : {"", ".", "2,5", " 1", "1 ", "inf", "nan", "1e", "e5", "1e+", "--1"})
        EXPECT_FALSE(ParseFloat(bad).has_value()) << bad;

    EXPECT_EQ(FloatToStrFixed(0.0, 6), "0.000000");
    EXPECT_EQ(FloatToStrFixed(-0.0, 6), "0.000000");
    // The value rounds to zero at six decimals, and the sign is dropped afterwards so that no
    // "-0.000000" appears.
    EXPECT_EQ(FloatToStrFixed(-0.0000001, 6), "0.000000");
    EXPECT_EQ(FloatToStrFixed(-1.25, 6), "-1.250000");
    EXPECT_EQ(FloatToStr(0.1), "0.1");
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(TrimBlanks("\t a b \r\n"), "a b");
}

TEST(CoreRandom, ExactSequence) {
    // The scope also undoes the SetRandSeed call further down, so later tests do not inherit that
    // seed.
    TRandSeedScope scope(0);
    // seed 0 -> 1 -> 134775814
    EXPECT_EQ(RandomBelow(100), 0u);  // (1 * 100) >> 32
    EXPECT_EQ(RandSeed(), 1u);
    const std::uint32_t next = 1u * 134775813u + 1u;
    // The seed is now 134775814, and times 1000 its upper 32 bits are 31. The product needs 64
    // bits, or those upper bits would be lost.
    EXPECT_EQ(RandomBelow(1000), static_cast<std::uint32_t>((std::uint64_t{next} * 1000) >> 32));
    SetRandSeed(0xFFFFFFFFu);
    // Unsigned arithmetic wraps modulo 2^32, giving 4160191484 and a draw of about 0.9686.
    const std::uint32_t s = 0xFFFFFFFFu * 134775813u + 1u;
    EXPECT_DOUBLE_EQ(RandomFloat(), s / 4294967296.0);
    EXPECT_EQ(RandomInt(0), 0);
    EXPECT_EQ(RandomInt(-3), 0);
}

// A draw below 0 gives 0 and is still a draw: the seed moves on as for any other bound.
TEST(CoreRandom, ADrawBelowZeroIsZeroAndMovesTheSeed) {
    TRandSeedScope scope(77);
    EXPECT_EQ(RandomBelow(0), 0u);
    // The product wraps, leaving 1787803010.
    EXPECT_EQ(RandSeed(), 77u * 134775813u + 1u);
}

TEST(CoreRandom, SeedScopeRestores) {
    SetRandSeed(77);
    {
        TRandSeedScope scope(255);
        RandomBelow(10);
        // The draw really moved the seed, to 8093948, so finding 77 afterwards proves a restore.
        EXPECT_NE(RandSeed(), 77u);
    }
    EXPECT_EQ(RandSeed(), 77u);
}

TEST(CoreGuard, NeutralResultAndLazyLine) {
    int built = 0;
    // The counter shows when the log line is built: not on success, and once for each failure.
    auto line = [&] {
        ++built;
        return std::string("TProbe.Run (x)");
    };
    EXPECT_EQ(Guarded([] { return 5; }, line, -1), 5);
    EXPECT_EQ(built, 0);
    EXPECT_EQ(Guarded([]() -> int { throw EZelError("bad"); }, line, -1), -1);
    EXPECT_EQ(built, 1);
    bool ran = false;
    // A body without a result needs no neutral value; the flag proves it ran up to the throw.
    Guarded(
        [&] {
            ran = true;
            throw std::runtime_error("x");
        },
        line);
    EXPECT_TRUE(ran);
    EXPECT_EQ(built, 2);
}

// Whatever the body throws, even what is not a std::exception, the guard catches it and writes
// its line at the level asked for.
TEST(CoreGuard, EveryThrowCaughtAndLineAtItsLevel) {
    const testing::CapturedLog log;
    const auto throwInt = []() -> int { throw 7; };
    // Without a level the guard logs as an error, which is why E1 is expected among the errors.
    EXPECT_EQ(Guarded(
                  throwInt, [] { return std::string("E1"); }, -1),
              -1);
    EXPECT_EQ(Guarded(
                  TGuardLevel::Warning, throwInt, [] { return std::string("W1"); }, -2),
              -2);
    // None silences the log only; the exception is still caught and the neutral result returned.
    EXPECT_EQ(Guarded(
                  TGuardLevel::None, throwInt, [] { return std::string("N1"); }, -3),
              -3);
    Guarded(
        TGuardLevel::Error, [] { throw "text"; }, [] { return std::string("E2"); });
    Guarded(
        TGuardLevel::Warning, [] { throw std::bad_alloc(); }, [] { return std::string("W2"); });
    Guarded(
        TGuardLevel::None, [] { throw 1.5; }, [] { return std::string("N2"); });
    // A line that cannot be built does not escape either.
    Guarded([] { throw 1; }, []() -> std::string { throw std::runtime_error("no line"); });
    // N1, N2 and the line whose builder threw leave no entry, and the others keep their call
    // order.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"E1", "E2"}));
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"W1", "W2"}));
}

// A line that takes the caught message gets what() of a std::exception and nothing of any other
// throw; several lines are written in turn at the guard's level.
TEST(CoreGuard, LineGivenTheCaughtMessage) {
    const testing::CapturedLog log;
    const auto withMessage = [](std::string_view Message) {
        return "TProbe.Load [" + std::string(Message) + "]";
    };
    EXPECT_FALSE(Guarded([]() -> bool { throw EZelError("no such tag"); }, withMessage, false));
    // An int carries no message, so the line is built with empty text: "TProbe.Load []".
    Guarded(
        TGuardLevel::Warning, [] { throw 3; }, withMessage);
    Guarded([] { throw std::runtime_error("bad size"); },
            [](std::string_view Message) {
                return std::vector<std::string>{"TProbe.Read", std::string(Message)};
            });
    Guarded(
        TGuardLevel::None, [] { throw std::runtime_error("quiet"); }, withMessage);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"TProbe.Load [no such tag]", "TProbe.Read", "bad size"}));
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"TProbe.Load []"}));
}

// A constant line is written as it is, at any level, and only on failure.
TEST(CoreGuard, ConstantLine) {
    const testing::CapturedLog log;
    EXPECT_EQ(Guarded([] { return 4; }, "TProbe.Quiet", -1), 4);
    EXPECT_EQ(Guarded([]() -> int { throw EZelError("x"); }, "TProbe.Count", -1), -1);
    Guarded([] { throw 2; }, std::string_view("TProbe.View"));
    Guarded(
        TGuardLevel::Warning, [] { throw 3; }, "TProbe.Warn");
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TProbe.Count", "TProbe.View"}));
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"TProbe.Warn"}));
}

// The checked entry: inside the list it is the entry itself; outside, the engine error that a
// guard turns into its line.
TEST(CoreGuard, AtRaisesTheEngineErrorOutsideTheList) {
    std::vector<int> list{10, 20, 30};
    At(list, 1) = 21;
    EXPECT_EQ(list[1], 21);
    // Access through a const reference exercises the read-only form of At.
    const std::vector<int>& view = list;
    EXPECT_EQ(At(view, 2), 30);
    EXPECT_EQ(At(view, 0), 10);
    // The indexes are one below the start, one past the end, and 2^40. Cut to 32 bits the last
    // would become 0, a valid index, so the check must use the full width.
    for (const std::int64_t index : {std::int64_t{-1}, std::int64_t{3}, std::int64_t{1} << 40})
        EXPECT_THROW(At(list, index), EZelError) << index;
    const std::vector<int> empty;
    EXPECT_THROW(At(empty, 0), EZelError);
    const testing::CapturedLog log;
    EXPECT_EQ(Guarded([&] { return At(list, 5); }, "TGame.Probe", -1), -1);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TGame.Probe"}));
}

}  // namespace
}  // namespace zel
