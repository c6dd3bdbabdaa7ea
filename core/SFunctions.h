#pragma once
// Free routines without state that every layer uses: integer and point arrays, the texts of points
// and rectangles in data files, blank-separated words, a weighted random choice, rectangle tests in
// screen coordinates, decimal character references, a list splitter and the text routines of the
// XML dialect. None of them logs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Given by two corners; "inside" includes the edges.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

using TIntegers = std::vector<std::int32_t>;
using TPoints = std::vector<TPoint>;
using TRects = std::vector<TRect>;

// Reads an integer the forgiving way: leading blanks, an optional sign, then decimal digits or
// hexadecimal digits after "$", "x", "X", "0x" or "0X". Reading stops at the first other character,
// or before a digit that would leave 32 bits (decimal: the signed range; hexadecimal: eight digits,
// taken as a 32-bit pattern); the value so far counts, with its sign. No digits give 0.
std::int32_t IntVal(std::string_view Text);
inline std::int32_t StrToIntVal(std::string_view Text) { return IntVal(Text); }

void IntegersAdd(TIntegers& A, std::int32_t Value);
// Removes the element at Index; an Index outside the array changes nothing.
void IntegersDelete(int Index, TIntegers& A);
// Index of the first element equal to Value; -1 when none.
int IntegersIndexOf(const TIntegers& A, std::int32_t Value);
bool IntegersContain(std::int32_t Value, const TIntegers& A);
// Exchange sort, descending unless Ascending; with AlsoB every exchange is applied to B too.
// B shorter than A with AlsoB raises EZelError and leaves both unchanged.
void SortIntegers(TIntegers& A, bool Ascending, TIntegers& B, bool AlsoB);
// The first index at which the running sum of the weights exceeds a draw below their sum.
// Raises EZelError("Generating integer from nul array!") for no weights or when no running sum
// exceeds the draw (every weight 0).
int RandomWeightedIndex(const TIntegers& A);

void PointsAdd(TPoints& A, TPoint P);
// Removes the point at Index; an Index outside the array changes nothing.
void PointsDelete(TPoints& A, int Index);
// Euclidean distance rounded to the nearest integer (halves to even), computed in 64 bits.
std::int32_t PointDistance(TPoint P1, TPoint P2);
bool PointInRect(const TRect& R, TPoint P);
// Corner tests and the two crossing tests within the 0..600 band of the screen's height.
bool RectsOverlap(const TRect& A, const TRect& B);

// "x,y"; without a comma X is 0 and Y is IntVal of the whole text.
TPoint StrToPoint(std::string_view Text);
// "l,t,r,b"; a missing comma gives 0 for that field and consumes nothing ("1,2" is 1,0,0,2).
TRect StrToRect(std::string_view Text);
// "(x,y)(x,y)..."; text after the last ")" is ignored.
TPoints StrToPoints(std::string_view Text);
// IntVal of each blank- or tab-separated word.
TIntegers StrToIntegers(std::string_view Text);

// The N-th word (from 1) of runs of characters other than blank and TAB; "%&" when there are
// fewer than N words; the empty text for N below 1.
std::string GetWord(std::string_view Text, int N);
// Counts words by calling GetWord until it answers "%&".
int WordCount(std::string_view Text);
// The characters after the first Name + "=\"" (anywhere, case matters) up to the next double
// quote; empty when either is missing. No unescaping.
std::string GetAttributeFromText(std::string_view Text, std::string_view Name);
std::string BoolToText(bool B);
int CountChar(std::string_view Text, char C);
// Parts between Delimiters; adjacent delimiters give empty parts. With InParens only the text
// after the first "(" up to the last ")" is split, trimmed of blanks and control characters at
// both ends (the parts themselves are not trimmed). An empty text gives no parts.
std::vector<std::string> SplitString(std::string_view Text, char Delimiter, bool InParens);
// The lines of a name list: split at LF with a CR before it dropped, empty lines kept, nothing after a
// final line end. A list of blanks only has no lines.
std::vector<std::string> ListLines(std::string_view List);

// Code units below 128 as characters, the others as "&#" + decimal + ";", ending at the first unit
// that does not fit: a character needs the result to stay within MaxLen, an escape needs at most
// MaxLen - 7 characters before it.
std::string WideToEscapedText(std::u16string_view W, int MaxLen);
// Decodes "&#" + one to five decimal digits + ";" of a value up to 65535 into that code unit;
// anything else, characters of a malformed escape included, is widened by the 8-bit code page.
std::u16string EscapedTextToWide(std::string_view Text);

// The text routines of the XML reader and writer, also used by the effect scripts.
// 1-based position of the first SubStr in S at or after Offset (below 1 counts as 1); 0 when none
// or when either text is empty.
std::ptrdiff_t PosEx(std::string_view SubStr, std::string_view S, std::ptrdiff_t Offset = 1);
// The text between the first Open at or after Offset and the next Close after it; empty when either
// is missing.
std::string TextBetween(std::string_view S, std::string_view Open, std::string_view Close,
                        std::ptrdiff_t Offset = 1);
// CR LF pairs, then TABs, each become one blank; lone CR and LF stay.
std::string FlattenWhitespace(std::string_view S);
std::u16string FlattenWhitespace(std::u16string_view S);
// "&", "<", ">", "'" and "\"" as their named entities.
std::string EscapeXML(std::string_view S);
void AppendEscapedXML(std::string& Out, std::string_view S);
// Decodes the five named entities in one left-to-right pass; any other "&" sequence stays.
std::string UnescapeXML(std::string_view S);
void AppendUnescapedXML(std::string& Out, std::string_view S);
// Split at CR LF, lone CR and lone LF; a final line break adds no empty line.
std::vector<std::string> SplitTextLines(std::string_view Text);
// Lines of a loaded text: split at CR LF, lone CR and lone LF; a NUL byte ends the text; a final
// line break adds no empty line.
std::vector<std::string> SplitLoadedText(std::string_view Text);
// A trimmed decimal number with "." as separator whatever the locale; 0 when S is not a number.
double StrToFloatZero(std::string_view S);

}  // namespace zel
