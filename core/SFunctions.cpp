/*
 * Helpers for lenient text parsing, integer and point lists, rectangle tests, and escaping or
 * splitting of text. The parsers build on one another: lists of points go through single points to
 * IntVal, which does not raise on bad input but returns what it could read. Missing fields
 * therefore become 0 instead of errors. Errors are raised where no sensible result exists, as in a
 * weighted draw from an empty list. The functions keep no state of their own between calls.
 */
#include "core/SFunctions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

#include "core/CodePage.h"
#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelRandom.h"

namespace zel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsWordGap(char c) { return c == ' ' || c == '\t'; }

// The part of S before the first Delimiter and the part after it.
std::pair<std::string_view, std::string_view> CutAtFirst(std::string_view S, char Delimiter) {
    const auto p = S.find(Delimiter);
    // An absent delimiter and one at the very end both give an empty second part; SplitString
    // tells them apart by the length of the first.
    if (p == std::string_view::npos) return {S, {}};
    return {S.substr(0, p), S.substr(p + 1)};
}

}  // namespace

// Reads leading spaces, one sign, then hexadecimal or decimal digits, and stops at the first
// character that does not fit. "-12ab" gives -12; "abc" gives 0.
std::int32_t IntVal(std::string_view Text) {
    std::size_t i = 0;
    while (i < Text.size() && Text[i] == ' ') ++i;
    bool negative = false;
    if (i < Text.size() && (Text[i] == '+' || Text[i] == '-')) negative = Text[i++] == '-';

    bool hex = false;
    if (i < Text.size() && (Text[i] == '$' || Text[i] == 'x' || Text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < Text.size() && Text[i] == '0' && (Text[i + 1] == 'x' || Text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }

    if (hex) {
        // At most eight digits: a 32-bit pattern, as the platform's own reader takes it.
        const std::size_t length = std::min<std::size_t>(Text.size() - i, 8);
        std::uint32_t bits = 0;
        // Without a valid digit from_chars leaves bits at 0, so a bare "$" gives 0.
        std::from_chars(Text.data() + i, Text.data() + i + length, bits, 16);
        // The pattern is reinterpreted as signed, so "$FFFFFFFF" gives -1. Negating the unsigned
        // value wraps instead of overflowing.
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }

    // The negative range reaches one further, so "-2147483648" is read in full.
    const std::int64_t limit = negative ? 2147483648ll : 2147483647ll;
    std::int64_t magnitude = 0;
    for (; i < Text.size() && IsDigit(Text[i]); ++i) {
        const std::int64_t next = magnitude * 10 + (Text[i] - '0');
        // A digit that would pass the limit ends the number and is dropped: "2147483648" gives
        // 214748364, not the largest integer.
        if (next > limit) break;
        magnitude = next;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

void IntegersAdd(TIntegers& A, std::int32_t Value) { A.push_back(Value); }

void IntegersDelete(int Index, TIntegers& A) {
    // An index outside the list is ignored.
    if (Index < 0 || static_cast<std::size_t>(Index) >= A.size()) return;
    A.erase(A.begin() + Index);
}

int IntegersIndexOf(const TIntegers& A, std::int32_t Value) {
    for (std::size_t i = 0; i < A.size(); ++i)
        if (A[i] == Value) return static_cast<int>(i);
    return -1;
}

bool IntegersContain(std::int32_t Value, const TIntegers& A) { return IntegersIndexOf(A, Value) >= 0; }

// Sorts A by exchanging pairs and, with AlsoB, repeats each exchange in B so that both stay
// matched by index. Ascending, A {3, 1, 2} with B {10, 20, 30} becomes {1, 2, 3} with {20, 30,
// 10}. Items of B beyond A's length stay where they are. The order among equal values is not kept:
// sorting {2, 2, 1} first exchanges the first 2 with the 1.
void SortIntegers(TIntegers& A, bool Ascending, TIntegers& B, bool AlsoB) {
    if (AlsoB && B.size() < A.size()) throw EZelError("SortIntegers: B is shorter than A");
    const std::size_t n = A.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const bool exchange = Ascending ? A[j] < A[i] : A[i] < A[j];
            if (!exchange) continue;
            std::swap(A[i], A[j]);
            if (AlsoB) std::swap(B[i], B[j]);
        }
    }
}

// Draws an index with the weights in A by finding the first running sum above a random r. For {2,
// 0, 3} the running sums are 2, 2, 5: r of 0 or 1 picks index 0, r of 2 to 4 picks index 2, and
// the zero weight is not picked.
int RandomWeightedIndex(const TIntegers& A) {
    static constexpr const char* kNulArray = "Generating integer from nul array!";
    if (A.empty()) throw EZelError(kNulArray);
    // Summed in 64 bits, since the weights together can exceed 32. The draw's argument is 32 bits
    // wide, hence the cap below.
    std::int64_t sum = 0;
    for (std::int32_t w : A) sum += w;
    const std::int64_t r =
        sum > 0 ? RandomBelow(static_cast<std::uint32_t>(std::min<std::int64_t>(sum, 0xFFFFFFFFll)))
                : RandomBelow(0);
    std::int64_t running = 0;
    for (std::size_t i = 0; i < A.size(); ++i) {
        running += A[i];
        if (running > r) return static_cast<int>(i);
    }
    // Reached when no running sum exceeds r, as with weights that are all zero and r = 0.
    throw EZelError(kNulArray);
}

void PointsAdd(TPoints& A, TPoint P) { A.push_back(P); }

void PointsDelete(TPoints& A, int Index) {
    if (Index < 0 || static_cast<std::size_t>(Index) >= A.size()) return;
    A.erase(A.begin() + Index);
}

// The distance rounded to the nearest integer. The floating-point root is only a first guess,
// which the two loops move to the exact whole root r with r * r <= n. For a gap of 2 by 2, n is 8
// and r is 2; the remainder 4 is greater than 2, so the result is 3.
std::int32_t PointDistance(TPoint P1, TPoint P2) {
    // A difference needs 33 bits and its square 65, so the squares are taken in 128 bits.
    using u128 = unsigned __int128;
    const auto gap = [](std::int32_t a, std::int32_t b) {
        const std::int64_t d = static_cast<std::int64_t>(b) - a;
        return static_cast<u128>(d < 0 ? -d : d);
    };
    const u128 dx = gap(P1.X, P2.X), dy = gap(P1.Y, P2.Y);
    const u128 n = dx * dx + dy * dy;
    // Integer square root, then to the nearest: the root of an integer is never a half.
    auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(n)));
    while (static_cast<u128>(r) * r > n) --r;
    while (static_cast<u128>(r + 1) * (r + 1) <= n) ++r;
    if (n - static_cast<u128>(r) * r > r) ++r;  // n > r^2 + r means n > (r + 1/2)^2
    // Points at opposite ends of the 32-bit range are further apart than the result type can hold,
    // so the distance is capped.
    return r > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(r);
}

// All four edges belong to the rectangle. One whose Left exceeds its Right, or whose Top exceeds
// its Bottom, contains no point.
bool PointInRect(const TRect& R, TPoint P) {
    return R.Left <= P.X && P.X <= R.Right && R.Top <= P.Y && P.Y <= R.Bottom;
}

// Looks for a corner of either rectangle inside the other, then for a crossing in which no corner
// is inside. Shared edges count as overlap, because PointInRect includes them.
bool RectsOverlap(const TRect& A, const TRect& B) {
    const TPoint aTopLeft{A.Left, A.Top}, aBottomRight{A.Right, A.Bottom};
    const TPoint bTopLeft{B.Left, B.Top}, bBottomRight{B.Right, B.Bottom};
    if (PointInRect(A, bTopLeft) || PointInRect(A, bBottomRight)) return true;
    if (PointInRect(B, aTopLeft) || PointInRect(B, aBottomRight)) return true;
    if (PointInRect(A, {B.Left, B.Bottom}) || PointInRect(A, {B.Right, B.Top})) return true;
    if (PointInRect(B, {A.Left, A.Bottom}) || PointInRect(B, {A.Right, A.Top})) return true;
    // One crosses the other from above to below within its columns, inside the screen's height.
    const auto crosses = [](const TRect& outer, TPoint topLeft, TPoint bottomRight) {
        // With the upright {10, 0, 20, 100} and the flat {0, 40, 50, 60}, no corner lies in the
        // other rectangle. The upright's top left (10, 0) is above the flat one and its bottom
        // right (20, 100) below it, so they cross.
        return PointInRect({outer.Left, 0, outer.Right, outer.Top}, topLeft) &&
               PointInRect({outer.Left, outer.Bottom, outer.Right, 600}, bottomRight);
    };
    // Either rectangle may be the upright one, so both roles are tried.
    return crosses(B, aTopLeft, aBottomRight) || crosses(A, bTopLeft, bBottomRight);
}

TPoint StrToPoint(std::string_view Text) {
    const auto p = Text.find(',');
    // A lone number is taken as Y: "7" gives {0, 7}.
    if (p == std::string_view::npos) return {0, IntVal(Text)};
    return {IntVal(Text.substr(0, p)), IntVal(Text.substr(p + 1))};
}

// The first three fields each need a comma after them, and whatever remains becomes Bottom. With
// too few commas the fields between stay 0: "5,6" gives {5, 0, 0, 6}.
TRect StrToRect(std::string_view Text) {
    std::int32_t fields[3] = {0, 0, 0};
    for (std::int32_t& field : fields) {
        const auto p = Text.find(',');
        if (p == std::string_view::npos) continue;
        field = IntVal(Text.substr(0, p));
        Text.remove_prefix(p + 1);
    }
    return {fields[0], fields[1], fields[2], IntVal(Text)};
}

// Each ")" yields one point, so "(1,2)(3,4)" gives two. Text lacking either kind of parenthesis
// gives none.
TPoints StrToPoints(std::string_view Text) {
    TPoints A;
    if (Text.find('(') == std::string_view::npos || Text.find(')') == std::string_view::npos) return A;
    for (auto close = Text.find(')'); close != std::string_view::npos; close = Text.find(')')) {
        const auto open = Text.find('(');
        // Without a "(" the pair starts at the beginning; one after the ")" leaves an empty pair.
        std::string_view pair;
        if (open == std::string_view::npos)
            pair = Text.substr(0, close);
        else if (open < close)
            pair = Text.substr(open + 1, close - open - 1);
        // An empty pair still adds a point, {0, 0}, because IntVal reads empty text as 0.
        PointsAdd(A, StrToPoint(pair));
        Text.remove_prefix(close + 1);
    }
    return A;
}

// One integer per word separated by spaces or tabs. A word that is not a number still takes its
// place as 0: "10 abc -2" gives {10, 0, -2}.
TIntegers StrToIntegers(std::string_view Text) {
    TIntegers A;
    std::size_t i = 0;
    while (i < Text.size()) {
        while (i < Text.size() && IsWordGap(Text[i])) ++i;
        const std::size_t start = i;
        while (i < Text.size() && !IsWordGap(Text[i])) ++i;
        // Trailing blanks leave an empty word here, which must not become a 0.
        if (i > start) IntegersAdd(A, IntVal(Text.substr(start, i - start)));
    }
    return A;
}

// Words count from 1. "%&" marks a word past the last one, which WordCount uses as its end; N
// below 1 gives empty text instead.
std::string GetWord(std::string_view Text, int N) {
    if (N < 1) return {};
    std::size_t i = 0;
    for (int word = 1;; ++word) {
        while (i < Text.size() && IsWordGap(Text[i])) ++i;
        if (i == Text.size()) return "%&";
        const std::size_t start = i;
        while (i < Text.size() && !IsWordGap(Text[i])) ++i;
        if (word == N) return std::string(Text.substr(start, i - start));
    }
}

int WordCount(std::string_view Text) {
    int n = 0;
    while (GetWord(Text, n + 1) != "%&") ++n;
    return n;
}

// For Name "size", the text size="12" gives 12. An absent attribute, an unclosed quote and an
// empty value all give empty text, so the caller cannot tell them apart.
std::string GetAttributeFromText(std::string_view Text, std::string_view Name) {
    const std::string key = std::string(Name) + "=\"";
    const auto p = Text.find(key);
    if (p == std::string_view::npos) return {};
    const auto start = p + key.size();
    const auto end = Text.find('"', start);
    if (end == std::string_view::npos) return {};
    return std::string(Text.substr(start, end - start));
}

std::string BoolToText(bool B) { return B ? "True" : "False"; }

int CountChar(std::string_view Text, char C) {
    int n = 0;
    for (char c : Text) n += c == C;
    return n;
}

// Empty parts are kept: "a,,b" gives three and "a," gives "a" and "". Empty text gives no parts at
// all.
std::vector<std::string> SplitString(std::string_view Text, char Delimiter, bool InParens) {
    std::vector<std::string> Parts;
    if (Text.empty()) return Parts;
    if (InParens) {
        // Takes what lies between the first "(" and the last ")", so inner parentheses survive. A
        // missing one is replaced by the start or end of the text, and a pair in the wrong order
        // gives no parts.
        const auto open = Text.find('(');
        const auto from = open == std::string_view::npos ? 0 : open + 1;
        const auto close = Text.rfind(')');
        const auto to = close == std::string_view::npos ? Text.size() : close;
        Text = to > from ? TrimBlanks(Text.substr(from, to - from)) : std::string_view{};
    }
    if (Text.empty()) return Parts;
    for (;;) {
        const auto [part, rest] = CutAtFirst(Text, Delimiter);
        Parts.emplace_back(part);
        if (part.size() == Text.size()) break;  // no delimiter left
        Text = rest;
    }
    return Parts;
}

std::vector<std::string> ListLines(std::string_view List) {
    std::vector<std::string> lines;
    if (TrimBlanks(List).empty()) return lines;
    lines = SplitString(List, '\n', false);
    // The line feed that ends the last line leaves one empty part, which is dropped. Empty lines
    // further up are kept.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    return lines;
}

// Characters below 128 are copied and others become decimal escapes: the unit 233 gives "&#233;".
// Each UTF-16 unit is escaped by itself, so a surrogate pair becomes two escapes, which
// EscapedTextToWide joins again.
std::string WideToEscapedText(std::u16string_view W, int MaxLen) {
    std::string result;
    // Held in 64 bits so that subtracting 7 below cannot overflow for a very small MaxLen.
    const std::int64_t max = MaxLen;
    for (char16_t unit : W) {
        const auto length = static_cast<std::int64_t>(result.size());
        if (unit < 128) {
            // Stops at the first unit that does not fit instead of skipping it, so the result has
            // no gaps and no partial escape.
            if (length + 1 > max) break;
            result += static_cast<char>(unit);
        } else {
            if (length > max - 7) break;
            result += "&#" + IntToStr(unit) + ";";
        }
    }
    return result;
}

// Turns "&#233;" back into the unit 233 and converts the text around it from code page 1252. In
// "a&#233;b" the run "a" is converted when the escape is met, and "b" after the loop.
std::u16string EscapedTextToWide(std::string_view Text) {
    std::u16string result;
    std::size_t plainStart = 0;  // start of the run of characters not yet widened
    std::size_t i = 0;
    while (i < Text.size()) {
        if (Text[i] == '&' && i + 1 < Text.size() && Text[i + 1] == '#') {
            std::size_t j = i + 2;
            std::uint32_t value = 0;
            // Five digits at most keep the value below 100000. A longer number, one above 0xFFFF
            // or one without its ";" is left as ordinary text.
            while (j < Text.size() && j - (i + 2) < 5 && IsDigit(Text[j]))
                value = value * 10 + static_cast<std::uint32_t>(Text[j++] - '0');
            if (j > i + 2 && j < Text.size() && Text[j] == ';' && value <= 0xFFFF) {
                result += Cp1252ToWide(Text.substr(plainStart, i - plainStart));
                result += static_cast<char16_t>(value);
                i = j + 1;
                plainStart = i;
                continue;
            }
        }
        ++i;
    }
    result += Cp1252ToWide(Text.substr(plainStart));
    return result;
}

// Positions count from 1 and 0 means not found: "b" in "abcb" from offset 3 is at 4. An offset
// below 1 searches from the start.
std::ptrdiff_t PosEx(std::string_view SubStr, std::string_view S, std::ptrdiff_t Offset) {
    if (SubStr.empty() || S.empty()) return 0;
    if (Offset < 1) Offset = 1;
    if (Offset > static_cast<std::ptrdiff_t>(S.size())) return 0;
    const std::size_t at = S.find(SubStr, static_cast<std::size_t>(Offset - 1));
    return at == std::string_view::npos ? 0 : static_cast<std::ptrdiff_t>(at) + 1;
}

// In "[ab]" the "[" is at 1 and the "]" at 4, so the text starts at 2 and is 2 characters long. A
// missing mark or nothing between the marks gives empty text.
std::string TextBetween(std::string_view S, std::string_view Open, std::string_view Close,
                        std::ptrdiff_t Offset) {
    const std::ptrdiff_t open = PosEx(Open, S, Offset);
    if (open <= 0) return {};
    const std::ptrdiff_t close = PosEx(Close, S, open + 1);
    if (close <= 0) return {};
    const std::ptrdiff_t first = open + static_cast<std::ptrdiff_t>(Open.size());
    if (close - first < 1) return {};
    return std::string(
        S.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(close - first)));
}

namespace {

// One body serves both narrow and wide text. A CR LF pair becomes a single space and a tab becomes
// one too, while a lone CR or LF is kept.
template <class Char>
std::basic_string<Char> FlattenWhitespaceOf(std::basic_string_view<Char> S) {
    std::basic_string<Char> out;
    out.reserve(S.size());
    for (std::size_t i = 0; i < S.size(); ++i) {
        if (S[i] == Char('\r') && i + 1 < S.size() && S[i + 1] == Char('\n')) {
            out += Char(' ');
            ++i;
        } else if (S[i] == Char('\t')) {
            out += Char(' ');
        } else {
            out += S[i];
        }
    }
    return out;
}

}  // namespace

std::string FlattenWhitespace(std::string_view S) { return FlattenWhitespaceOf(S); }

std::u16string FlattenWhitespace(std::u16string_view S) { return FlattenWhitespaceOf(S); }

// Copies the unchanged runs between special characters in one piece each. S must not be a view
// into Out, whose buffer may move as it grows.
void AppendEscapedXML(std::string& Out, std::string_view S) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < S.size(); ++i) {
        std::string_view entity;
        switch (S[i]) {
            case '&':
                entity = "&amp;";
                break;
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case '\'':
                entity = "&apos;";
                break;
            case '"':
                entity = "&quot;";
                break;
            default:
                // Continues the for loop, leaving the character in the run that starts at from.
                continue;
        }
        Out.append(S.substr(from, i - from));
        Out.append(entity);
        from = i + 1;
    }
    Out.append(S.substr(from));
}

std::string EscapeXML(std::string_view S) {
    std::string out;
    out.reserve(S.size());
    AppendEscapedXML(out, S);
    return out;
}

// Makes a single pass, so text produced by one replacement is not read again: "&amp;lt;" becomes
// "&lt;", not "<". An unknown entity is copied as it stands. S must not view Out, which is resized
// while S is still being read.
void AppendUnescapedXML(std::string& Out, std::string_view S) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
    std::size_t amp = S.find('&');
    if (amp == std::string_view::npos) {
        Out.append(S);
        return;
    }
    // The text never grows: it is written in place, then cut to its length.
    const std::size_t start = Out.size();
    Out.resize(start + S.size());
    // Taken after the resize, which may move the buffer.
    char* const first = Out.data() + start;
    char* out = std::copy(S.begin(), S.begin() + static_cast<std::ptrdiff_t>(amp), first);
    for (std::size_t i = amp; i < S.size();) {
        if (S[i] == '&') {
            const std::string_view rest = S.substr(i);
            const auto entity = std::find_if(std::begin(kEntities), std::end(kEntities),
                                             [rest](const auto& e) { return rest.starts_with(e.first); });
            if (entity != std::end(kEntities)) {
                *out++ = entity->second;
                i += entity->first.size();
                continue;
            }
        }
        *out++ = S[i++];
    }
    Out.resize(start + static_cast<std::size_t>(out - first));
}

std::string UnescapeXML(std::string_view S) {
    std::string out;
    out.reserve(S.size());
    AppendUnescapedXML(out, S);
    return out;
}

// CR, LF and CR LF each end one line, and an empty line between breaks is kept: "a", LF, LF, "b"
// gives three lines.
std::vector<std::string> SplitTextLines(std::string_view Text) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < Text.size()) {
        std::size_t j = i;
        while (j < Text.size() && Text[j] != '\r' && Text[j] != '\n') ++j;
        lines.emplace_back(Text.substr(i, j - i));
        // A break at the very end opens no further line.
        if (j < Text.size() && Text[j] == '\r') ++j;
        // Tested apart from the CR, so that CR LF counts as one break.
        if (j < Text.size() && Text[j] == '\n') ++j;
        i = j;
    }
    return lines;
}

std::vector<std::string> SplitLoadedText(std::string_view Text) {
    // Text from the first NUL on is ignored. Without one, find returns npos and substr keeps the
    // whole text.
    return SplitTextLines(Text.substr(0, Text.find('\0')));
}

// Text that ParseFloat cannot read counts as 0.0.
double StrToFloatZero(std::string_view S) { return ParseFloat(TrimBlanks(S)).value_or(0.0); }

}  // namespace zel
