#pragma once
// The path-script language: the points a script collects before they become the pieces of a
// piecewise function (TZelPiecewiseFunc::SetScript, ZelPathScript.cpp), and its token routine.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/ZelVectors.h"

namespace zel {

// One point of a script with the script state in force when it was read.
struct TParserNode {
    // Seconds when ≥ 0; when negative, its absolute value is a speed in length units per ms.
    float Time = 0;
    // Degrees.
    float FirstAngle = 0;
    float SecondAngle = 0;
    float PosCorrectionFirst = 0;
    float PosCorrectionSecond = 0;
    TVector Point;
    // The kind of the piece that starts here: 1 Bézier, 0 straight.
    std::uint8_t Mode = 1;
};
using TParserNodes = std::vector<TParserNode>;

// The K-th piece (from 1) of Text cut at any character of Delimiters; neighbouring delimiters give an
// empty piece, a delimiter at the very end opens no further piece; no K-th piece gives "".
std::string GetDelimitedToken(std::string_view Text, std::string_view Delimiters, int K);

}  // namespace zel
