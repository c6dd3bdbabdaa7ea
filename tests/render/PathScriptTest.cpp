/*
 * Feeds path scripts to piecewise functions and checks the pieces, durations, endings and values
 * that come out. A script is parsed into nodes, one per point, and neighbouring nodes are joined
 * by straight or Bézier pieces, whose handles depend on angles and corrections. A function keeps
 * its path and its Set values from one script to the next until Reset, so a test that needs a
 * clean start resets it or makes a new one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "render/ZelFXBase.h"
#include "tests/render/MorphTestHelpers.h"

namespace zel {
namespace {

using testing_fx::Control;
using testing_fx::ExpectVector;
using testing_fx::ValueAt;

// A piece by its kind (0 straight, 1 Bézier), its duration in ms and its end points, which are
// control values 0 and 3.
struct PieceExpect {
    std::uint8_t kind;
    std::uint32_t duration;
    TVector from;
    TVector to;
};

// The defaults match a fresh function, so a row can leave out an ending that its script does not
// change.
struct ScriptCase {
    const char* script;
    std::vector<PieceExpect> pieces;
    TZelPathEnding ending = peStop;
    TVector endingVector{};
};

TEST(PathScriptStatements, Table) {
    const PieceExpect straight10{0, 1000, {0, 0, 0}, {10, 10, 0}};
    // "--" makes a straight piece and ".." a Bézier one; with neither, the Mode in force applies,
    // at first Bézier. A piece without a time takes Timing, at first 1 s. As a speed, +0.2 over
    // 100 units gives 100 / 0.2 = 500 ms. 62.5 ms rounds to 62 and 187.5 to 188. Ending Stop
    // replaces an earlier Loop only if a blank and a non-empty bracket follow: "( )" is enough and
    // "()" is not. A blank component is read as 0, and components not given keep their value.
    const ScriptCase cases[] = {
        // Statements end with ";": a final statement without it does nothing.
        {"Path (0,0) -- (10,10)", {}},
        {"Path (0,0) -- (10,10);", {straight10}},
        {"PATH (0,0) -- (10,10);", {straight10}},
        {"path (0,0) -- (10,10);x", {straight10}},
        {"SET LINEAR; Path (0,0) (10,10);", {straight10}},
        {"Set Linear; set BEZIER; Path (0,0) (10,10);", {{1, 1000, {0, 0, 0}, {10, 10, 0}}}},
        {"Set Linear ; Set Timing 0.5 ; Path (0,0) (10,10) ;", {{0, 500, {0, 0, 0}, {10, 10, 0}}}},
        // Scripts as the game writes them.
        {" Path  (120,-40) -- \"0.3\" (0,0); Ending Stop (0,0);", {{0, 300, {120, -40, 0}, {0, 0, 0}}}},
        {"Path  (100,200) -- \"0.25\" (300,400); Ending Stop (300,400);",
         {{0, 250, {100, 200, 0}, {300, 400, 0}}},
         peStop,
         {300, 400, 0}},
        {"Set Linear; Set Timing 0.5; Path  (100,200) -- (300,400); Ending Stop (300,400);",
         {{0, 500, {100, 200, 0}, {300, 400, 0}}},
         peStop,
         {300, 400, 0}},
        {"Path (0,0) .. \"1.5\" (50,-40) .. (100,0); Ending Loop;",
         {{1, 1500, {0, 0, 0}, {50, -40, 0}}, {1, 1000, {50, -40, 0}, {100, 0, 0}}},
         peLoop},
        {"Set Linear; Path  (400,300) -- \"0.5\" (200,100) -- \"0.25\" (0,0); Ending Stop (0,0);",
         {{0, 500, {400, 300, 0}, {200, 100, 0}}, {0, 250, {200, 100, 0}, {0, 0, 0}}}},
        // "+" and "-" times are speeds in units per ms.
        {"Path (0,0) -- \"+0.2\" (100,0);", {{0, 500, {0, 0, 0}, {100, 0, 0}}}},
        {"Path (0,0) -- \"-0.2\" (100,0);", {{0, 500, {0, 0, 0}, {100, 0, 0}}}},
        {"Path (0,0) -- \" +1 \" (100,0);", {{0, 100, {0, 0, 0}, {100, 0, 0}}}},
        {"Path (0,0) -- \"-1\" (100,0);", {{0, 100, {0, 0, 0}, {100, 0, 0}}}},
        {"Set Timing +0.4; Path (0,0) -- (100,0);", {{0, 250, {0, 0, 0}, {100, 0, 0}}}},
        {"Set timing -0.4; Path (0,0) -- (100,0);", {{0, 250, {0, 0, 0}, {100, 0, 0}}}},
        // Seconds to the nearest ms, halves to even.
        {"Path (0,0) -- \"0.0625\" (1,0) -- \"0.1875\" (2,0);",
         {{0, 62, {0, 0, 0}, {1, 0, 0}}, {0, 188, {1, 0, 0}, {2, 0, 0}}}},
        // A Set statement governs only the points after it.
        {"Path (0,0) -- (10,0); Set Timing 2;", {{0, 1000, {0, 0, 0}, {10, 0, 0}}}},
        {"Set Timing 0; Path (0,0) -- (100,0); Ending Loop;", {{0, 0, {0, 0, 0}, {100, 0, 0}}}, peLoop},
        {"Set Timing abc; Path (0,0) -- (10,0);", {{0, 0, {0, 0, 0}, {10, 0, 0}}}},
        // Two Path statements join; the joining piece takes the Mode in force.
        {"Path (0,0) -- (10,0); Path (20,0) -- (30,0);",
         {{0, 1000, {0, 0, 0}, {10, 0, 0}},
          {1, 1000, {10, 0, 0}, {20, 0, 0}},
          {0, 1000, {20, 0, 0}, {30, 0, 0}}}},
        {"Path (0,0) --\t(10,0);\r\nPath (20,0);",
         {{0, 1000, {0, 0, 0}, {10, 0, 0}}, {1, 1000, {10, 0, 0}, {20, 0, 0}}}},
        {"Path from (0,0) -- (1,1);", {{0, 1000, {0, 0, 0}, {1, 1, 0}}}},
        {"Path (1,2,3,4) -- ( 5 , 6 , 7 , 8 );", {{0, 1000, {1, 2, 3}, {5, 6, 7}}}},
        {"Path (1,x) -- (,2);", {{0, 1000, {1, 0, 0}, {0, 2, 0}}}},
        // Endings.
        {"Ending Loop; Ending Stop;", {}, peLoop},
        {"Ending Stop (5,6);", {}, peStop, {5, 6, 0}},
        {"Ending Loop; Ending Stop (5,6);", {}, peStop, {5, 6, 0}},
        {"Ending Loop; Ending Foo (5,6);", {}, peLoop, {5, 6, 0}},
        {"Ending Loop; Ending Stop ();", {}, peLoop},
        {"Ending Reverse; Ending Foo (7,8); Ending Stop ( );", {}, peStop, {0, 8, 0}},
        {"Ending Loop; Ending Stop(5,6);", {}, peLoop},
        {"ending REVERSESTOP (1,2);", {}, peReverseStop, {1, 2, 0}},
        {"Ending reverse;", {}, peReverse},
        {"ENDING LOOP;", {}, peLoop},
        {"Ending Stop (1,2,3,4);", {}, peStop, {1, 2, 3}},
        {"Ending Stop (1,,3);", {}, peStop, {1, 0, 3}},
        // Passed over without harm.
        {"", {}},
        {"  \t ", {}},
        {"Foo (1,2); Set; Set Timing; Path; Ending;", {}},
        {"Path (0,0);", {}},
        {"Path (0,0) -- (;", {}},
        {";;;", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Each row needs its own function, because pieces, Mode, Timing and ending outlive a
        // script.
        TZelPiecewiseFunc f;
        f.SetScript(c.script);
        // Has to end the test on a mismatch, since the loop below indexes Pieces by the expected
        // count.
        ASSERT_EQ(f.PieceCount(), static_cast<std::int32_t>(c.pieces.size()));
        std::uint32_t total = 0;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "piece " << i);
            const TZelPiece& piece = f.Pieces[i];
            EXPECT_EQ(piece.Kind, c.pieces[i].kind);
            EXPECT_EQ(piece.Duration, c.pieces[i].duration);
            ExpectVector(Control(f, static_cast<int>(i), 0), c.pieces[i].from);
            ExpectVector(Control(f, static_cast<int>(i), 3), c.pieces[i].to);
            total += c.pieces[i].duration;
        }
        EXPECT_EQ(f.TotalTime, total);
        EXPECT_EQ(f.Ending, c.ending);
        ExpectVector(f.EndingVector, c.endingVector);
    }
}

TEST(PathScriptPoints, AnglesCorrectionsTimesAndState) {
    TZelPiecewiseFunc f;
    TParserNodes nodes;
    // Stops at the nodes, before pieces are built. What follows a point belongs to that point
    // alone: [30] sets both angles, [,30] only the second and {0.5,} only the first correction,
    // and a part left out takes the Set value. So (1,1) has the angles 5 and 30, and (2,2) is back
    // at 5 and 6. The time "2" and the "--" after (3,3) are stored with (3,3), the start of their
    // piece.
    f.ParseScript(
        "Set FirstAngle 5; Set SecondAngle 6; Set PosCorrectionFirst 0.3; Set poscorrectionsecond 0.7; "
        "Set Timing 3; Set Linear;"
        "Path (0,0) [30] .. (1,1) [,30] (2,2) {2} (3,3) [10, 20] {0.5,} \"2\" -- (4, 4);",
        nodes);
    ASSERT_EQ(nodes.size(), 5u);
    const struct {
        float first, second, corrFirst, corrSecond, time;
        std::uint8_t mode;
    } expected[] = {
        {30, 30, 0.3f, 0.7f, 3, 1}, {5, 30, 0.3f, 0.7f, 3, 0}, {5, 6, 2, 2, 3, 0},
        {10, 20, 0.5f, 0.7f, 2, 0}, {5, 6, 0.3f, 0.7f, 3, 0},
    };
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(nodes[i].FirstAngle, expected[i].first);
        EXPECT_FLOAT_EQ(nodes[i].SecondAngle, expected[i].second);
        EXPECT_FLOAT_EQ(nodes[i].PosCorrectionFirst, expected[i].corrFirst);
        EXPECT_FLOAT_EQ(nodes[i].PosCorrectionSecond, expected[i].corrSecond);
        EXPECT_FLOAT_EQ(nodes[i].Time, expected[i].time);
        EXPECT_EQ(nodes[i].Mode, expected[i].mode);
        EXPECT_EQ(nodes[i].Point, (TVector{float(i), float(i), 0}));
    }
    // The state stays in the function after the script.
    EXPECT_EQ(f.Mode, 0);
    EXPECT_FLOAT_EQ(f.Timing, 3);
    EXPECT_FLOAT_EQ(f.PosCorrectionSecond, 0.7f);
}

TEST(PathScriptBuild, SetScriptAppendsAndKeepsTheState) {
    TZelPiecewiseFunc f;
    f.SetScript("Path (0,0) -- (10,0);");
    f.SetScript("Set Linear; Path (10,0) (20,0);");
    // The second script begins at the point where the first ended, so the two are joined there
    // without an extra piece: three nodes, two pieces.
    ASSERT_EQ(f.PieceCount(), 2);
    EXPECT_EQ(f.NodeCount, 3);
    EXPECT_EQ(f.TotalTime, 2000u);
    f.SetScript("Path (20,0) (30,0);");
    // This script sets no Mode; Linear is left over from the one before. At 2500 the third piece
    // is half done, hence x = 25.
    EXPECT_EQ(f.Pieces[2].Kind, 0);
    ExpectVector(ValueAt(f, 2500), {25, 0, 0});
    f.Reset();
    f.SetScript("Path (0,0) (1,0);");
    EXPECT_EQ(f.PieceCount(), 1);
    EXPECT_EQ(f.Pieces[0].Kind, 1);
}

TEST(PathScriptBuild, EvaluatingTheGamesScripts) {
    TZelPiecewiseFunc f;
    f.SetScript("Path  (100,200) -- \"0.25\" (300,400); Ending Stop (300,400);");
    // 125 of 250 ms is half the way. ValueAt starts from -1, so a z of 0 also shows that Evaluate
    // writes the third component.
    ExpectVector(ValueAt(f, 125), {200, 300, 0});
    ExpectVector(ValueAt(f, 250), {300, 400, 0});
    ExpectVector(ValueAt(f, 251), {300, 400, 0});

    // Without an ending vector a stopped path gives (0, 0) once it has run out.
    f.Reset();
    f.SetScript(" Path  (120,-40) -- \"0.3\" (0,0); Ending Stop;");
    ExpectVector(ValueAt(f, 150), {60, -20, 0});
    ExpectVector(ValueAt(f, 301), {0, 0, 0});

    // Zero durations with a loop stay at the start.
    f.Reset();
    f.SetScript("Set Timing 0; Path (5,5) -- (100,0); Ending Loop;");
    ExpectVector(ValueAt(f, 4000), {5, 5, 0});
}

TEST(PathScriptBuild, BezierHandlesFromAnglesAndCorrections) {
    // Without angles a single Bézier piece stays straight, handles at the thirds.
    TZelPiecewiseFunc f;
    f.SetScript("Path (0,0) (100,0);");
    ExpectVector(Control(f, 0, 1), {100.0f / 3, 0, 0});
    ExpectVector(Control(f, 0, 2), {200.0f / 3, 0, 0});
    ExpectVector(ValueAt(f, 500), {50, 0, 0});

    // An angle of 90° at the start turns the mirrored handle (1/3 of the chord) to (0, −1/3).
    f.Reset();
    f.SetScript("Path (0,0) .. [90] (100,0);");
    ExpectVector(Control(f, 0, 1), {0, -100.0f / 3, 0});
    ExpectVector(Control(f, 0, 2), {200.0f / 3, 0, 0});

    // A correction of 2 at the joint doubles both handles (0.4 of each chord).
    const float h = 0.4f * 50 * std::numbers::sqrt2_v<float>;
    // At a joint the handles run parallel to the line from the previous point to the next, which
    // is level here. The chord is 50 * 1.4142 = 70.71 long, so h is 28.28 and a doubled handle
    // 56.57.
    f.Reset();
    f.SetScript("Path (0,0) .. (50,50) {2} .. (100,0);");
    ExpectVector(Control(f, 0, 2), {50 - 2 * h, 50, 0});
    ExpectVector(Control(f, 1, 1), {50 + 2 * h, 50, 0});
    // The first point is smoothed last: its free end mirrors the handle set at the joint.
    ExpectVector(Control(f, 0, 1), {0, 2 * h, 0});
    // The handle is mirrored in the middle of its chord: (2h, 0) at the joint, on a chord falling
    // at 45°, becomes (0, 2h) at the end point.
    ExpectVector(Control(f, 1, 2), {100, 2 * h, 0});

    // A speed times the piece by its length with the handles set.
    f.Reset();
    f.SetScript("Path (0,0) .. \"+0.1\" (50,50) .. (100,0);");
    const TVector p[4] = {{0, 0, 0}, {0, h, 0}, {50 - h, 50, 0}, {50, 50, 0}};
    double length = 0, px = 0, py = 0;
    // Measures the curve as 100000 short chords, starting at (0, 0), the first control point. At
    // 0.1 units per ms the duration is length / 0.1, with 1 ms allowed for rounding. The curve's
    // own length counts here, not the straight 70.71 between its ends.
    for (int i = 1; i <= 100000; ++i) {
        const double u = i / 100000.0, v = 1 - u;
        const double x = v * v * v * p[0].x + 3 * u * v * (v * p[1].x + u * p[2].x) + u * u * u * p[3].x;
        const double y = v * v * v * p[0].y + 3 * u * v * (v * p[1].y + u * p[2].y) + u * u * u * p[3].y;
        length += std::hypot(x - px, y - py);
        px = x;
        py = y;
    }
    EXPECT_NEAR(static_cast<double>(f.Pieces[0].Duration), length / 0.1, 1.0);
    EXPECT_EQ(f.Pieces[1].Duration, 1000u);
}

TEST(PathScriptBuild, ClosedBezierPathIsSmoothAtItsFirstPoint) {
    TZelPiecewiseFunc f;
    f.SetScript("Path (0,0) .. (100,0) .. (100,100) .. (0,100) .. (0,0);");
    ASSERT_EQ(f.PieceCount(), 4);
    // The last point repeats the first and is not stored as a node of its own, so four nodes serve
    // four pieces.
    EXPECT_EQ(f.NodeCount, 4);
    // The tangent at (0, 0) is parallel to the chord from (0, 100) to (100, 0).
    const TVector out = VectSub(Control(f, 0, 1), Control(f, 0, 0), 2);
    const TVector in = VectSub(Control(f, 3, 2), Control(f, 3, 3), 2);
    // The handle is 0.4 of the side of 100, so 40 long, and points along (1, -1), which gives
    // 28.28 and -28.28. The incoming handle is its exact opposite, so the path has no corner where
    // it closes.
    EXPECT_NEAR(out.x, 40 / std::numbers::sqrt2_v<float>, 1e-3f);
    EXPECT_NEAR(out.y, -40 / std::numbers::sqrt2_v<float>, 1e-3f);
    ExpectVector(in, VectScale(out, 2, -1), 1e-3f);
}

// k counts from 1, and any single character of delimiters ends a token, so "a;b,c" with ";," has
// three. Empty tokens count: "a,,b" has an empty second one and b as its third. Blanks are kept,
// so trimming is left to the caller. A k of 0 or past the last token gives an empty string, the
// same answer as an empty token.
TEST(PathScriptTokens, GetDelimitedToken) {
    const struct {
        const char* text;
        const char* delimiters;
        int k;
        const char* expected;
    } cases[] = {
        {"a,b", ",", 1, "a"}, {"a,b", ",", 2, "b"}, {"a,,b", ",", 2, ""},       {"a,,b", ",", 3, "b"},
        {"a,", ",", 2, ""},   {",a", ",", 1, ""},   {"a;b,c", ";,", 3, "c"},    {"a,b", ",", 0, ""},
        {"a,b", ",", 3, ""},  {"", ",", 1, ""},     {" 1 , 2 ", ",", 2, " 2 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDelimitedToken(c.text, c.delimiters, c.k), c.expected) << c.text << " " << c.k;
}

}  // namespace
}  // namespace zel
