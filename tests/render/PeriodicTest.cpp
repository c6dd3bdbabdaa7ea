/*
 * Checks that the text of a periodic expression is parsed into the coefficients of one term, and
 * that such a term evaluates to the matching sine value. Expected terms are built from the inside
 * out: Term makes the plain sine, and Nested and Product wrap it. ExpectTerm then compares the
 * parser's result with them. Texts that cannot be parsed are checked by their exact message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "render/ZelPeriodicParser.h"
#include "tests/render/MorphTestHelpers.h"

namespace zel {
namespace {

// The phase expected of a cos wherever it stands: in b1 for cos(t), in b2 for a cosine factor, and
// in both b1 and b3 for cos(3*cos(t)).
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

struct TermCase {
    const char* text;
    TZelPeriodicTerm expected;
};

TZelPeriodicTerm Term(float g1, float a1, float b1, float c = 0) {
    TZelPeriodicTerm t;
    t.g1 = g1;
    t.a1 = a1;
    t.b1 = b1;
    t.c = c;
    return t;
}

// Changes and returns its own copy, so the wrappers can be chained on one term and both flags end
// up set.
TZelPeriodicTerm Nested(TZelPeriodicTerm t, float g3, float a3, float b3) {
    t.HasNested = 1;
    t.g3 = g3;
    t.a3 = a3;
    t.b3 = b3;
    return t;
}

TZelPeriodicTerm Product(TZelPeriodicTerm t, float a2, float b2) {
    t.HasProduct = 1;
    t.a2 = a2;
    t.b2 = b2;
    return t;
}

void ExpectTerm(const TZelPeriodicTerm& actual, const TZelPeriodicTerm& expected) {
    EXPECT_EQ(actual.HasProduct, expected.HasProduct);
    EXPECT_EQ(actual.HasNested, expected.HasNested);
    // One loop over member pointers compares the floats even when a flag is clear, so a stray
    // value in an unused part fails too. A float added to the term has to be listed here to be
    // compared.
    const float TZelPeriodicTerm::*fields[] = {
        &TZelPeriodicTerm::g1, &TZelPeriodicTerm::a1, &TZelPeriodicTerm::b1,
        &TZelPeriodicTerm::a2, &TZelPeriodicTerm::b2, &TZelPeriodicTerm::g3,
        &TZelPeriodicTerm::a3, &TZelPeriodicTerm::b3, &TZelPeriodicTerm::c};
    for (auto field : fields) EXPECT_NEAR(actual.*field, expected.*field, 1e-6f);
}

TEST(PeriodicParser, Examples) {
    // Text without a sine leaves g1 at 0 and goes to c. In cos(3*cos(t)) there is no plain t, so
    // a1 is 0 and the inner cosine fills g3, a3 and b3.
    const TermCase cases[] = {
        {"2*sin(3*t+1)+0.5", Term(2, 3, 1, 0.5f)},
        {"cos(t)", Term(1, 1, kHalfPi)},
        {"sin(0.5*sin(2*t)+t)*sin(4*t)", Product(Nested(Term(1, 1, 0), 0.5f, 2, 0), 4, 0)},
        {"3", Term(0, 0, 0, 3)},
        {"", Term(0, 0, 0)},
        {" \t\r\n", Term(0, 0, 0)},
        // A bare number is the phase.
        {"sin(0.5)", Term(1, 0, 0.5f)},
        {"-sin(-t)", Term(-1, -1, 0)},
        {"+Sin( 2 * T )", Term(1, 2, 0)},
        {"sin(t*2)", Term(1, 2, 0)},
        {"sin(2t)", Term(1, 1, 0)},
        {"sin(t-2)", Term(1, 1, -2)},
        {"sin(1+2*t)", Term(1, 2, 1)},
        {"0.5*sin(t)\r\n-4", Term(0.5f, 1, 0, -4)},
        {"cos(3*cos(t))", Nested(Term(1, 0, kHalfPi), 3, 1, kHalfPi)},
        {"sin(t)*cos(2*t)+1", Product(Term(1, 1, 0, 1), 2, kHalfPi)},
        {"sin(t)+4*sin(2*t)", Product(Term(1, 1, 0), 2, 0)},
        {"sin(t)", Term(1, 1, 0)},
        {"sin()", Term(1, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectTerm(ParsePeriodicExpression(c.text), c.expected);
    }
}

TEST(PeriodicParser, Errors) {
    // The sine and bracket messages quote the text without blanks and in lower case, and sometimes
    // just the rest still to be parsed, as "*cos" for sin(t)*cos.
    const std::pair<const char*, const char*> cases[] = {
        {"sin(2*t+3*t)", "Invalid sine argument \"2*t+3*t\""},
        {"SIN(T - 2*T)", "Invalid sine argument \"t-2*t\""},
        {"sin((t)", "Mismatching brackets in expression \"sin((t)\""},
        {"sin(0.5*sin(t)", "Mismatching brackets in expression \"sin(0.5*sin(t)\""},
        {"sin t", "Open bracket not found in expression \"sint\""},
        {"sin(t)*cos", "Open bracket not found in expression \"*cos\""},
        {"abc", "'abc' is not a valid floating point value"},
        {"sin(t)*2", "'*2' is not a valid floating point value"},
        {"x*sin(t)", "'x' is not a valid floating point value"},
    };
    for (const auto& [text, message] : cases) {
        const std::string input = text;
        EXPECT_EQ(testing_fx::ErrorOf([&] { ParsePeriodicExpression(input); }), message) << input;
    }
}

TEST(PeriodicTermValue, SineProductNestedAndConstant) {
    // 2·sin(3t + 1) + 0.5 at t = 0.5 s.
    EXPECT_NEAR(Term(2, 3, 1, 0.5f).Evaluate(0.5f), 2 * std::sin(2.5f) + 0.5f, 1e-5f);
    // The product and the nested sine: sin(t + 0.5·sin(2t)) · sin(4t).
    const TZelPeriodicTerm both = Product(Nested(Term(1, 1, 0), 0.5f, 2, 0), 4, 0);
    // At t = 0.3 the inner sine takes 2·0.3 = 0.6 and the factor 4·0.3 = 1.2.
    EXPECT_NEAR(both.Evaluate(0.3f), std::sin(0.3f + 0.5f * std::sin(0.6f)) * std::sin(1.2f), 1e-5f);
    // A cosine is a sine with the phase π/2.
    EXPECT_NEAR(ParsePeriodicExpression("cos(t)").Evaluate(0), 1, 1e-6f);
    // With g1 at 0 the sine part vanishes, so the time has no influence.
    EXPECT_FLOAT_EQ(ParsePeriodicExpression("7").Evaluate(123), 7);
}

}  // namespace
}  // namespace zel
