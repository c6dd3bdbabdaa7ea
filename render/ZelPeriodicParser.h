#pragma once
// The periodic expression of one axis, such as "2*sin(3*t+1)+0.5", and its parsed term.
#include <cstdint>
#include <string_view>

namespace zel {

// value = g1·sin(a1·t + b1 [+ g3·sin(a3·t + b3) when HasNested]) × [sin(a2·t + b2) when HasProduct] + c;
// a cosine is kept as a sine whose phase is π/2 larger.
struct TZelPeriodicTerm {
    std::uint8_t HasProduct = 0;
    std::uint8_t HasNested = 0;
    float g1 = 0, a1 = 0, b1 = 0;
    float a2 = 0, b2 = 0;
    float g3 = 0, a3 = 0, b3 = 0;
    float c = 0;

    float Evaluate(float t) const;
};

// Reads an expression into a term; an empty text gives the cleared term. Blanks, tabs and line
// breaks are passed over and letter case does not count. Raises on a missing "(" after a function
// name, on brackets that do not balance, on an argument with "t" on both sides of its last sign and
// on a number that does not convert.
TZelPeriodicTerm ParsePeriodicExpression(std::string_view Text);

}  // namespace zel
