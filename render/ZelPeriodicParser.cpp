#include "render/ZelPeriodicParser.h"

#include <cmath>
#include <string>

#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "platform/AsciiCase.h"
#include "render/ZelFXNumbers.h"

namespace zel {

namespace {

constexpr float kHalfPi = 1.57079632679489662f;
constexpr auto npos = std::string::npos;

void EraseFirst(std::string& S, char C) {
    const std::size_t p = S.find(C);
    if (p != npos) S.erase(p, 1);
}

// A factor: the text without its first "*"; empty is 1, a lone sign ±1.
float Coef(std::string S) {
    EraseFirst(S, '*');
    if (S.empty() || S == "+") return 1;
    if (S == "-") return -1;
    return StrToSingle(S);
}

// The factor of a t-term such as "-2*t".
float TermCoef(std::string S) {
    EraseFirst(S, 't');
    return Coef(std::move(S));
}

// The text inside the parentheses that open at the first "(" at or after K, nested pairs counted;
// After := the position just past the closing ")".
std::string Bracket(const std::string& S, std::size_t K, std::size_t& After) {
    const std::size_t open = S.find('(', K);
    if (open == npos) throw EZelError("Open bracket not found in expression \"" + S + "\"");
    int depth = 0;
    for (std::size_t i = open; i < S.size(); ++i) {
        if (S[i] == '(') {
            ++depth;
        } else if (S[i] == ')' && --depth == 0) {
            After = i + 1;
            return S.substr(open + 1, i - open - 1);
        }
    }
    throw EZelError("Mismatching brackets in expression \"" + S + "\"");
}

// The position of "sin" in S, or failing that of "cos"; IsCos tells which.
std::size_t FindSine(const std::string& S, bool& IsCos) {
    std::size_t p = S.find("sin");
    IsCos = p == npos && (p = S.find("cos")) != npos;
    return p;
}

// a·t + b from an argument such as "3*t+1", "t*2", "-t" or "0.5".
void Linear(const std::string& S, float& A, float& B) {
    A = 0;
    B = 0;
    if (S.empty()) return;
    const std::size_t sign = S.find_last_of("+-");
    if (sign != npos) {
        const std::string left = S.substr(0, sign);
        const std::string right = S.substr(sign);
        const bool leftT = left.find('t') != npos;
        if (leftT && right.find('t') != npos) throw EZelError("Invalid sine argument \"" + S + "\"");
        if (!leftT) {
            A = TermCoef(right);
            if (!left.empty()) B = StrToSingle(left);
        } else {
            A = TermCoef(left);
            B = StrToSingle(right);
        }
        return;
    }
    const std::size_t star = S.find('*');
    const std::size_t t = S.find('t');
    if (star != npos) {
        if (t == npos)
            B = StrToSingle(S);
        else if (star < t)
            A = StrToSingle(S.substr(0, star));
        else
            A = StrToSingle(S.substr(star + 1));
    } else if (t != npos) {
        A = 1;
    } else {
        // A bare number is the phase: sin(0.5) is sin(0.5), not sin(0).
        B = StrToSingle(S);
    }
}

// Reads the function at Pos of S ("sin" or "cos", IsCos) into (a, b), the phase raised by π/2 for a
// cosine; returns the text after its closing parenthesis.
std::string ReadSine(const std::string& S, std::size_t Pos, bool IsCos, float& A, float& B) {
    std::size_t after = 0;
    Linear(Bracket(S, Pos + 3, after), A, B);
    if (IsCos) B += kHalfPi;
    return S.substr(after);
}

}  // namespace

float TZelPeriodicTerm::Evaluate(float t) const {
    float inner = a1 * t + b1;
    if (HasNested) inner += g3 * std::sin(a3 * t + b3);
    const float product = HasProduct ? std::sin(a2 * t + b2) : 1.0f;
    return g1 * std::sin(inner) * product + c;
}

TZelPeriodicTerm ParsePeriodicExpression(std::string_view Text) {
    std::string s;
    for (char ch : FlattenWhitespace(Text))
        if (ch != ' ') s += AsciiLower(ch);
    TZelPeriodicTerm term;
    if (s.empty()) return term;

    const std::size_t sinPos = s.find("sin");
    const std::size_t cosPos = s.find("cos");
    if (sinPos == npos && cosPos == npos) {
        term.c = StrToSingle(s);
        return term;
    }
    const bool outerCos = cosPos < sinPos;
    const std::size_t k = outerCos ? cosPos : sinPos;
    term.g1 = Coef(s.substr(0, k));
    std::size_t after = 0;
    std::string argument = Bracket(s, k + 3, after);
    std::string rest = s.substr(after);

    bool isCos = false;
    const std::size_t nested = FindSine(argument, isCos);
    if (nested != npos) {
        term.HasNested = 1;
        term.g3 = Coef(argument.substr(0, nested));
        argument = ReadSine(argument, nested, isCos, term.a3, term.b3);
    }
    Linear(argument, term.a1, term.b1);
    if (outerCos) term.b1 += kHalfPi;

    const std::size_t second = FindSine(rest, isCos);
    if (second != npos) {
        term.HasProduct = 1;
        rest = ReadSine(rest, second, isCos, term.a2, term.b2);
    }
    if (!rest.empty()) term.c = StrToSingle(rest);
    return term;
}

}  // namespace zel
