// The path-script reader of TZelPiecewiseFunc. Statements end with ";": "Set <option> <value>",
// "Set Bezier" / "Set Linear", "Path (x,y) <connector> (x,y) ...", "Ending Loop" / "Ending Reverse" /
// "Ending Stop (x,y)" / "Ending ReverseStop (x,y)". Nothing a script holds raises: malformed parts
// are passed over and numbers that do not read count as 0.
#include "render/ZelPathScript.h"

#include <algorithm>
#include <numbers>

#include "core/SFunctions.h"
#include "core/ZelNumbers.h"
#include "platform/AsciiCase.h"
#include "render/ZelFXNumbers.h"
#include "render/ZelPiecewiseFunc.h"

namespace zel {

namespace {

constexpr auto npos = std::string_view::npos;
constexpr float kDegree = std::numbers::pi_v<float> / 180;

// Calls Piece(k, text) for every piece of Text cut at Delimiters until it returns False.
template <class PieceFn>
void ForEachDelimited(std::string_view Text, std::string_view Delimiters, PieceFn&& Piece) {
    int k = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Delimiters.find(Text[i]) == npos) continue;
        if (!Piece(++k, Text.substr(start, i - start))) return;
        start = i + 1;
    }
    if (start < Text.size()) Piece(++k, Text.substr(start));
}

float Number(std::string_view Text) { return ToSingle(StrToFloatZero(Text)); }

// A time or timing value: written with a leading "+" it is a speed, stored negated.
float TimeValue(std::string_view Text) {
    const float value = Number(Text);
    return !Text.empty() && Text.front() == '+' ? -value : value;
}

// The first Axes comma-separated numbers of Text into V; components not written keep their value.
void ReadCoordinates(std::string_view Text, TVector& V) {
    ForEachDelimited(Text, ",", [&V](int K, std::string_view Piece) {
        V[K - 1] = Number(Piece);
        return K < 3;
    });
}

// "a,b" sets First from a and Second from b, each only when written; "a" sets both.
void ReadPair(std::string_view Text, float& First, float& Second) {
    if (Text.find(',') == npos) {
        First = Second = Number(Text);
        return;
    }
    const std::string first = GetDelimitedToken(Text, ",", 1);
    const std::string second = GetDelimitedToken(Text, ",", 2);
    if (!TrimBlanks(first).empty()) First = Number(first);
    if (!TrimBlanks(second).empty()) Second = Number(second);
}

// Splits "word rest" at its first blank; False without a blank.
bool SplitWord(std::string_view Text, std::string_view& Word, std::string_view& Rest) {
    const std::size_t blank = Text.find(' ');
    if (blank == npos) return false;
    Word = Text.substr(0, blank);
    Rest = TrimBlanks(Text.substr(blank + 1));
    return true;
}

}  // namespace

std::string GetDelimitedToken(std::string_view Text, std::string_view Delimiters, int K) {
    std::string_view found;
    ForEachDelimited(Text, Delimiters, [&](int Index, std::string_view Piece) {
        if (Index == K) found = Piece;
        return Index < K;
    });
    return std::string(found);
}

void TZelPiecewiseFunc::SetScript(std::string_view Text) {
    if (TrimBlanks(Text).empty()) return;
    TParserNodes nodes;
    ParseScript(Text, nodes);
    BuildPieces(nodes);
}

void TZelPiecewiseFunc::ParseScript(std::string_view Text, TParserNodes& Nodes) {
    const std::string text = FlattenWhitespace(Text);
    const std::string_view s = text;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = s.find(';', pos);
        if (end == npos) break;
        std::string_view keyword, rest;
        if (SplitWord(TrimBlanks(s.substr(pos, end - pos)), keyword, rest)) {
            if (SameText(keyword, "set"))
                ParseScriptSet(rest);
            else if (SameText(keyword, "path"))
                ParseScriptPath(rest, Nodes);
            else if (SameText(keyword, "ending"))
                ParseScriptEnding(rest);
        }
        pos = end + 1;
        if (pos + 1 >= s.size()) break;
    }
}

void TZelPiecewiseFunc::ParseScriptSet(std::string_view Rest) {
    if (SameText(Rest, "bezier")) {
        Mode = 1;
        return;
    }
    if (SameText(Rest, "linear")) {
        Mode = 0;
        return;
    }
    std::string_view name, value;
    if (!SplitWord(Rest, name, value) || value.empty()) return;
    if (SameText(name, "timing"))
        Timing = TimeValue(value);
    else if (SameText(name, "firstangle"))
        FirstAngle = Number(value);
    else if (SameText(name, "secondangle"))
        SecondAngle = Number(value);
    else if (SameText(name, "poscorrectionfirst"))
        PosCorrectionFirst = Number(value);
    else if (SameText(name, "poscorrectionsecond"))
        PosCorrectionSecond = Number(value);
}

void TZelPiecewiseFunc::ParseScriptEnding(std::string_view Rest) {
    if (SameText(Rest, "loop")) {
        Ending = peLoop;
        return;
    }
    if (SameText(Rest, "reverse")) {
        Ending = peReverse;
        return;
    }
    std::string_view kind, coordinatesText;
    if (!SplitWord(Rest, kind, coordinatesText)) return;
    // The coordinates as written, blanks included: "( )" still sets the kind and x := 0.
    const std::string coordinates = TextBetween(Rest, "(", ")", static_cast<std::ptrdiff_t>(kind.size()) + 1);
    if (coordinates.empty()) return;
    ReadCoordinates(coordinates, EndingVector);
    if (SameText(kind, "reversestop"))
        Ending = peReverseStop;
    else if (SameText(kind, "stop"))
        Ending = peStop;
}

void TZelPiecewiseFunc::ParseScriptPath(std::string_view Rest, TParserNodes& Nodes) {
    // A point text runs from a "(" up to the next "(": what follows a point's coordinates governs
    // the piece that starts there.
    for (std::size_t open = Rest.find('('); open != npos && open + 1 < Rest.size();) {
        const std::size_t next = Rest.find('(', open + 1);
        const std::string_view text = TrimBlanks(Rest.substr(open, next == npos ? npos : next - open));
        open = next;

        TParserNode node;
        node.Time = Timing;
        node.FirstAngle = FirstAngle;
        node.SecondAngle = SecondAngle;
        node.PosCorrectionFirst = PosCorrectionFirst;
        node.PosCorrectionSecond = PosCorrectionSecond;
        node.Mode = Mode;

        const std::string coordinates = TextBetween(text, "(", ")");
        if (!TrimBlanks(coordinates).empty()) ReadCoordinates(TrimBlanks(coordinates), node.Point);
        const std::string angles = TextBetween(text, "[", "]");
        if (!TrimBlanks(angles).empty()) ReadPair(TrimBlanks(angles), node.FirstAngle, node.SecondAngle);
        const std::string corrections = TextBetween(text, "{", "}");
        if (!TrimBlanks(corrections).empty())
            ReadPair(TrimBlanks(corrections), node.PosCorrectionFirst, node.PosCorrectionSecond);
        const std::string time = TextBetween(text, "\"", "\"");
        if (!TrimBlanks(time).empty()) node.Time = TimeValue(TrimBlanks(time));
        if (text.find("..") != npos)
            node.Mode = 1;
        else if (text.find("--") != npos)
            node.Mode = 0;
        Nodes.push_back(node);
    }
}

void TZelPiecewiseFunc::BuildPieces(const TParserNodes& Points) {
    if (Points.size() < 2) return;
    const std::int32_t before = NodeCount;
    const std::int32_t firstPiece = PieceCount();
    for (std::size_t i = 0; i + 1 < Points.size(); ++i)
        AddPiece(Points[i].Mode, Points[i].Point, Points[i + 1].Point);

    // Point K of this script is path point before + K; the first is smoothed last, so that it
    // sees the handles already set at the second.
    auto smooth = [&](std::int32_t N) {
        const std::int32_t k = N - before;
        if (k < 1 || k > static_cast<std::int32_t>(Points.size())) return;
        const TParserNode& node = Points[static_cast<std::size_t>(k - 1)];
        SmoothNode(N, node.PosCorrectionFirst, node.PosCorrectionSecond, node.FirstAngle * kDegree,
                   node.SecondAngle * kDegree);
    };
    for (std::int32_t n = before + 2; n <= NodeCount; ++n) smooth(n);
    smooth(before + 1);

    for (std::size_t i = 0; i + 1 < Points.size(); ++i) {
        const std::int32_t piece = firstPiece + static_cast<std::int32_t>(i);
        const float time = Points[i].Time;
        if (time >= 0)
            SetPieceDuration(piece, RoundToUInt32(static_cast<double>(time) * 1000));
        else
            SetPieceSpeed(piece, -time);
    }
}

}  // namespace zel
