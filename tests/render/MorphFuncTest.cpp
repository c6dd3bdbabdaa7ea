/*
 * Checks how the four kinds of morph function turn a time in milliseconds into a vector, and how
 * they are created, addressed by parameter name or index, read from a tag and copied. Functions
 * are built in code, by a script or from a <Function> tag, then read back through their fields,
 * their value at a time, their Bézier control points or the text of the error they raise. Tests
 * share no mutable state, but order matters inside the path tests: pieces come first, because
 * smoothing and moving address the points those pieces create.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/ZelGuard.h"
#include "core/ZelParser.h"
#include "render/ZelFXBase.h"
#include "tests/render/MorphTestHelpers.h"

namespace zel {
namespace {

using testing_fx::Control;
using testing_fx::ErrorOf;
using testing_fx::ExpectVector;
using testing_fx::ValueAt;

constexpr float kPi = std::numbers::pi_v<float>;

// Straight pieces of 1000 ms through the points.
void AddStraight(TZelPiecewiseFunc& f, const std::vector<TVector>& points, std::uint8_t kind = 0) {
    // Comparing i + 1 with the size keeps an empty list harmless: size() − 1 would wrap round to a
    // huge unsigned number. No points or a single point add no piece.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) f.AddPiece(kind, points[i], points[i + 1]);
}

// The order must match the names array in DefaultsOfEveryKind, which pairs the two by index. A
// kind left out here also escapes the Weight checks in SetParamPerKind.
std::vector<std::unique_ptr<TZelMorphFunc>> OneOfEachKind() {
    std::vector<std::unique_ptr<TZelMorphFunc>> all;
    all.push_back(std::make_unique<TZelConstantFunc>());
    all.push_back(std::make_unique<TZelPiecewiseFunc>());
    all.push_back(std::make_unique<TZelPeriodicFunc>());
    all.push_back(std::make_unique<TZelParabolicFunc>());
    return all;
}

TEST(MorphFuncCreate, DefaultsOfEveryKind) {
    const char* names[] = {"ZelConstantFunc_Default", "ZelPiecewiseFunc_Default", "ZelPeriodicFunc_Default",
                           "ZelParabolicFunc_Default"};
    auto all = OneOfEachKind();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const TZelMorphFunc& f = *all[i];
        EXPECT_EQ(f.Name, names[i]);
        EXPECT_EQ(f.Dim, 2);
        EXPECT_TRUE(f.OwnedByMorph);
        EXPECT_EQ(f.Weight, 1.0f);
        // The virtual constructor makes a new function of the same kind.
        const auto fresh = CreateOfClass(f);
        const TZelMorphFunc& made = *fresh;
        // Through a reference to a polymorphic class typeid gives the type of the object itself,
        // so this compares the real kinds and not the common base.
        EXPECT_EQ(typeid(made), typeid(f));
        EXPECT_EQ(fresh->Name, names[i]);
    }
    // Terms is indexed by component: 0 is x, 1 is y, 2 is z. A new function has sin(t) in y and
    // nothing in z, and the later wave tests rely on this when they set only x.
    const TZelPeriodicFunc periodic;
    EXPECT_EQ(periodic.Terms[1].g1, 1);
    EXPECT_EQ(periodic.Terms[1].a1, 1);
    EXPECT_EQ(periodic.Terms[2].g1, 0);
    EXPECT_EQ(periodic.Terms[2].a1, 0);

    const TZelPiecewiseFunc path;
    EXPECT_EQ(path.Ending, peStop);
    EXPECT_EQ(path.Timing, 1.0f);
    EXPECT_EQ(path.PosCorrectionFirst, 1.0f);
    EXPECT_EQ(path.PosCorrectionSecond, 1.0f);
    EXPECT_EQ(path.Mode, 1);

    const auto named = CreateMorphFunc<TZelParabolicFunc>("Fall", 3);
    EXPECT_EQ(named->Name, "Fall");
    EXPECT_EQ(named->Dim, 3);
}

// One row: a time in ms on a path that runs from x = 0 to x = 100 in 1000 ms, so on the way out x
// is the time divided by 10.
struct EndingCase {
    TZelPathEnding ending;
    std::uint32_t time;
    TVector expected;
};

TEST(MorphFuncPiecewise, StraightPathUnderEachEnding) {
    // A point off the path, so that a result taken from EndingVector cannot be mistaken for a
    // point of the path.
    const TVector ending{7, 8, 0};
    // The last moment of the path still belongs to it; the ending acts from 1001 on. Loop takes
    // 1001 as 1, giving 0.1. Reverse repeats every 2000 ms: 1001 is 999 on the way back, giving
    // 99.9, and 3250 becomes 1250, then 750, giving 75. ReverseStop returns once and hands over
    // EndingVector from 2001. The largest 32-bit time must still count as past the end.
    const EndingCase cases[] = {
        {peStop, 0, {0, 0, 0}},
        {peStop, 500, {50, 0, 0}},
        {peStop, 1000, {100, 0, 0}},
        {peStop, 1001, ending},
        {peStop, 0xFFFFFFFFu, ending},
        {peLoop, 0, {0, 0, 0}},
        {peLoop, 500, {50, 0, 0}},
        {peLoop, 1000, {100, 0, 0}},
        {peLoop, 1001, {0.1f, 0, 0}},
        {peReverse, 500, {50, 0, 0}},
        {peReverse, 1000, {100, 0, 0}},
        {peReverse, 1001, {99.9f, 0, 0}},
        {peReverse, 2500, {50, 0, 0}},
        {peReverse, 3250, {75, 0, 0}},
        {peReverseStop, 0, {0, 0, 0}},
        {peReverseStop, 500, {50, 0, 0}},
        {peReverseStop, 1000, {100, 0, 0}},
        {peReverseStop, 1001, {99.9f, 0, 0}},
        {peReverseStop, 2000, {0, 0, 0}},
        {peReverseStop, 2001, ending},
        {peReverseStop, 0xFFFFFFFFu, ending},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ending " << int(c.ending) << " at " << c.time);
        TZelPiecewiseFunc f;
        AddStraight(f, {{0, 0, 0}, {100, 0, 0}});
        f.Ending = c.ending;
        f.EndingVector = ending;
        ExpectVector(ValueAt(f, c.time), c.expected);
    }
}

TEST(MorphFuncPiecewise, LocateBoundariesAndEmptyPaths) {
    TZelPiecewiseFunc f;
    AddStraight(f, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    // The middle piece now takes no time, so 2000 of the 3000 ms remain: piece 0 covers 0 to 1000
    // and piece 2 covers the rest.
    f.SetPieceDuration(1, 0);
    EXPECT_EQ(f.TotalTime, 2000u);
    // Neither −5 is a result expected below, so a Locate that leaves an output unwritten is
    // noticed.
    std::int32_t piece = -5;
    float u = -5;
    // The boundary belongs to the earlier piece; a piece of no duration is passed over.
    f.Locate(1000, piece, u);
    EXPECT_EQ(piece, 0);
    EXPECT_FLOAT_EQ(u, 1);
    f.Locate(1001, piece, u);
    // One ms past the boundary is 1/1000 of the way into piece 2.
    EXPECT_EQ(piece, 2);
    EXPECT_FLOAT_EQ(u, 0.001f);
    f.Locate(0, piece, u);
    EXPECT_EQ(piece, 0);
    EXPECT_FLOAT_EQ(u, 0);
    // Past the total time no piece is found. The index of −1 must be tested before it is used on
    // Pieces, and u lies above 1.
    f.Locate(2001, piece, u);
    EXPECT_EQ(piece, -1);
    EXPECT_FLOAT_EQ(u, 1.1f);

    // An empty path lasts 0 ms, so time 0 is still on it and gives the zero vector, while time 1
    // is already past the end and gives EndingVector. With a loop there is no length of time to
    // wrap by, and a remainder by zero must not be taken.
    TZelPiecewiseFunc empty;
    empty.EndingVector = {3, 4, 5};
    ExpectVector(ValueAt(empty, 0), {0, 0, 0});
    ExpectVector(ValueAt(empty, 1), {3, 4, 5});
    empty.Ending = peLoop;
    ExpectVector(ValueAt(empty, 12345), {0, 0, 0});

    // A path of no duration with loop or reverse stays at its start.
    for (TZelPathEnding ending : {peLoop, peReverse}) {
        TZelPiecewiseFunc still;
        AddStraight(still, {{10, 20, 0}, {100, 0, 0}});
        still.SetPieceDuration(0, 0);
        still.Ending = ending;
        ExpectVector(ValueAt(still, 5000), {10, 20, 0});
    }
}

TEST(MorphFuncPiecewise, PiecesLengthsNodesAndSpeeds) {
    TZelPiecewiseFunc f;
    // A 3-4-5 triangle: the length is √(30² + 40²) = 50. A new piece has its inner control points
    // at one and two thirds of the chord.
    f.AddPiece(0, {0, 0, 0}, {30, 40, 0});
    EXPECT_EQ(f.NodeCount, 2);
    EXPECT_EQ(f.TotalTime, 1000u);
    EXPECT_FLOAT_EQ(f.TotalLength, 50);
    ExpectVector(Control(f, 0, 1), {10, 40.0f / 3, 0});
    ExpectVector(Control(f, 0, 2), {20, 80.0f / 3, 0});
    f.AddPiece(0, {30, 40, 0}, {30, 0, 0});
    f.AddPiece(1, {30, 0, 0}, {0, 0, 0});
    // Closing the path adds no point; a piece elsewhere adds two.
    EXPECT_EQ(f.NodeCount, 3);
    // The chords are 50, 40 and 30. The third piece is a Bézier one, but before smoothing its
    // length is still that of its chord.
    EXPECT_FLOAT_EQ(f.TotalLength, 120);
    f.AddPiece(0, {100, 0, 0}, {105, 0, 0});
    EXPECT_EQ(f.NodeCount, 5);
    EXPECT_EQ(f.TotalTime, 4000u);

    // Length / speed to the nearest ms, halves to even; no speed gives no duration.
    const std::pair<float, std::uint32_t> speeds[] = {
        {0.2f, 250}, {2, 25}, {0, 0}, {1e-7f, 0}, {0.04f, 1250}};
    // Piece 0 is 50 long, so speed 0.2 gives 250 ms and speed 2 gives 25 ms. At 1e-7 the quotient
    // would be 500 million ms, but so small a speed counts as none. The last row leaves 1250 ms in
    // place, which the totals below include.
    for (const auto& [speed, ms] : speeds) {
        f.SetPieceSpeed(0, speed);
        EXPECT_EQ(f.Pieces[0].Duration, ms) << speed;
    }
    f.SetPieceSpeed(3, 2);  // length 5: 2.5 ms
    EXPECT_EQ(f.Pieces[3].Duration, 2u);
    // Points is indexed by component and then by control point, so this moves the x of the piece's
    // end. A direct write does not go through the length bookkeeping: UpdatePieceLength has to
    // come before SetPieceSpeed, which would otherwise divide the old length of 5.
    f.Pieces[3].Points[0][3] = 107;
    f.UpdatePieceLength(3);  // length 7: 3.5 ms
    f.SetPieceSpeed(3, 2);
    EXPECT_EQ(f.Pieces[3].Duration, 4u);
    // Piece 0 has 1250 ms, the two untouched pieces 1000 ms each and the last one 4 ms: changing a
    // speed also keeps TotalTime in step.
    EXPECT_EQ(f.TotalTime, 1250u + 2000u + 4u);
    // Out-of-range indexes change nothing.
    f.SetPieceDuration(4, 99);
    f.SetPieceSpeed(-1, 1);
    f.UpdatePieceLength(9);
    EXPECT_EQ(f.TotalTime, 1250u + 2000u + 4u);
}

// Kind 0 is the start of a run of pieces, kind 1 a joint and kind 2 a free end. A joint is
// reported with the piece that begins there, a free end with the piece that ends there.
struct NodeCase {
    std::vector<TVector> points;  // straight pieces between neighbours, or pairs when separate
    bool separate;
    std::vector<std::pair<int, int>> nodes;  // (kind, piece) of points 1, 2, ...
};

TEST(MorphFuncPiecewise, FindNodeNumbersThePoints) {
    // Two joined pieces give a start, a joint and an end. Two separate ones give start and end
    // twice. In the closed triangle point 1 stays a start, and the end of the last piece gets no
    // number of its own. A single piece whose ends coincide still has two points.
    const NodeCase cases[] = {
        {{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, false, {{0, 0}, {1, 1}, {2, 1}}},
        {{{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {6, 0, 0}}, true, {{0, 0}, {2, 0}, {0, 1}, {2, 1}}},
        {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}, false, {{0, 0}, {1, 1}, {1, 2}}},
        {{{5, 5, 0}, {5, 5, 0}}, false, {{0, 0}, {2, 0}}},
    };
    for (const auto& c : cases) {
        TZelPiecewiseFunc f;
        // Separate points are taken in pairs: four points give the pieces 0-1 and 2-3 with a gap
        // between them, where joining neighbours would give three pieces.
        if (c.separate)
            for (std::size_t i = 0; i + 1 < c.points.size(); i += 2)
                f.AddPiece(0, c.points[i], c.points[i + 1]);
        else
            AddStraight(f, c.points);
        int kind = -1;
        std::int32_t piece = -1;
        for (std::size_t n = 0; n < c.nodes.size(); ++n) {
            SCOPED_TRACE(testing::Message() << "point " << n + 1);
            ASSERT_TRUE(f.FindNode(static_cast<std::int32_t>(n + 1), kind, piece));
            EXPECT_EQ(kind, c.nodes[n].first);
            EXPECT_EQ(piece, c.nodes[n].second);
        }
        // A failed search also resets piece to −1, so the result of the search before it does not
        // linger.
        EXPECT_FALSE(f.FindNode(static_cast<std::int32_t>(c.nodes.size() + 1), kind, piece));
        EXPECT_EQ(piece, -1);
        // Points are numbered from 1. As a parameter index, 0 means Weight.
        EXPECT_FALSE(f.FindNode(0, kind, piece));
    }
    int kind = 0;
    std::int32_t piece = 0;
    EXPECT_FALSE(TZelPiecewiseFunc().FindNode(1, kind, piece));
}

TEST(MorphFuncPiecewise, SmoothNodeOnASymmetricBezierPath) {
    TZelPiecewiseFunc f;
    AddStraight(f, {{0, 0, 0}, {50, 50, 0}, {100, 0, 0}}, 1);
    // The joint goes first because the free ends are derived from its handles; an end smoothed
    // earlier would mirror control points that are about to change.
    f.SmoothNode(2, 1, 1, 0, 0);
    f.SmoothNode(3, 1, 1, 0, 0);
    f.SmoothNode(1, 1, 1, 0, 0);
    // Handles of 0.4 × the chord 50√2; the joint's tangent is parallel to the chord (0,0)-(100,0)
    // and each free end mirrors the handle at the other end of its piece.
    const float h = 0.4f * 50 * std::numbers::sqrt2_v<float>;
    // h is about 28.28. The joint's handle in piece 0 is (−h, 0). Mirroring reverses its part
    // along the chord (1, 1) and keeps the part across it, which gives (0, h).
    ExpectVector(Control(f, 0, 1), {0, h, 0});
    ExpectVector(Control(f, 0, 2), {50 - h, 50, 0});
    ExpectVector(Control(f, 1, 1), {50 + h, 50, 0});
    ExpectVector(Control(f, 1, 2), {100, h, 0});
    for (std::uint32_t t : {0u, 150u, 400u, 700u, 1000u}) {
        SCOPED_TRACE(t);
        // The curve is symmetric about x = 50, so equal times from either end give mirrored x and
        // the same y. Since t is at most 1000, the unsigned difference cannot wrap.
        const TVector a = ValueAt(f, t), b = ValueAt(f, 2000 - t);
        EXPECT_NEAR(a.x, 100 - b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    }
    ExpectVector(ValueAt(f, 1000), {50, 50, 0});
    // The curve must be longer than its two chords, about 141.42 together, so smoothing has to
    // renew the stored length as well.
    EXPECT_GT(f.TotalLength, 2 * 50 * std::numbers::sqrt2_v<float>);

    // An angle turns the handle away from its smooth direction: by 90° (1, 0) becomes (0, −1).
    f.SmoothNode(2, 1, 1, 0, kPi / 2);
    // The last argument is an angle in radians for the handle after the point. It turns from the
    // smooth direction and not from the handle's present one, so the next call with angle 0 brings
    // the handle back to the horizontal.
    ExpectVector(Control(f, 1, 1), {50, 50 - h, 0});
    // A correction scales the handle.
    f.SmoothNode(2, 2, 0.5f, 0, 0);
    // The second argument scales the handle before the point and the third the one after it: 2h is
    // about 56.57 and h/2 about 14.14.
    ExpectVector(Control(f, 0, 2), {50 - 2 * h, 50, 0});
    ExpectVector(Control(f, 1, 1), {50 + h / 2, 50, 0});
}

TEST(MorphFuncPiecewise, SmoothNodeJoinsStraightAndBezierPieces) {
    // Only the Bézier piece's handle is set, lined up with the straight piece.
    TZelPiecewiseFunc f;
    f.AddPiece(0, {0, 0, 0}, {10, 0, 0});
    f.AddPiece(1, {10, 0, 0}, {10, 10, 0});
    f.SmoothNode(2, 1, 1, 0, 0);
    // The chord of the Bézier piece is 10 long, so its handle is 4, laid along the straight
    // piece's direction (1, 0). The straight piece keeps its control point at two thirds.
    ExpectVector(Control(f, 1, 1), {14, 0, 0});
    ExpectVector(Control(f, 0, 2), {20.0f / 3, 0, 0});

    TZelPiecewiseFunc g;
    g.AddPiece(1, {0, 0, 0}, {10, 0, 0});
    g.AddPiece(0, {10, 0, 0}, {10, 10, 0});
    g.SmoothNode(2, 1, 1, 0, 0);
    // Here the straight piece comes second and runs along (0, 1). The handle before the joint
    // points backwards along it, hence −4 in y.
    ExpectVector(Control(g, 0, 2), {10, -4, 0});
    ExpectVector(Control(g, 1, 1), {10, 10.0f / 3, 0});
}

TEST(MorphFuncPiecewise, DegenerateJointsStayFinite) {
    // A joint after a piece of no length takes the direction of the other chord.
    TZelPiecewiseFunc f;
    AddStraight(f, {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}}, 1);
    f.SmoothNode(2, 1, 1, 0, 0);
    // A direction taken from the chord of no length would need a division by zero. The other chord
    // supplies (1, 0) and a handle of 0.4 × 10 = 4, while the handle on the empty side has length
    // 0 and stays on the joint.
    ExpectVector(Control(f, 1, 1), {4, 0, 0});
    ExpectVector(Control(f, 0, 2), {0, 0, 0});

    TZelPiecewiseFunc g;
    AddStraight(g, {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}}, 1);
    g.SmoothNode(2, 1, 1, 0, 0);
    ExpectVector(Control(g, 0, 2), {6, 0, 0});

    // Both chords of no length leave the handles where they are.
    TZelPiecewiseFunc h;
    AddStraight(h, {{3, 3, 0}, {3, 3, 0}, {3, 3, 0}}, 1);
    // The angles are not zero, so the rotation also has to cope with chords that have no
    // direction.
    h.SmoothNode(2, 1, 1, 0.5f, 0.5f);
    h.SmoothNode(1, 1, 1, 0.5f, 0.5f);
    for (int k = 0; k < 4; ++k) ExpectVector(Control(h, 1, k), {3, 3, 0});
    ExpectVector(ValueAt(h, 1500), {3, 3, 0});

    // In three dimensions, handles along the chord give no rotation axis: no rotation.
    TZelPiecewiseFunc line;
    // Dim has to be set before smoothing, as it decides how an angle is applied: in two dimensions
    // the 0.5 below would turn these handles.
    line.Dim = 3;
    AddStraight(line, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, 1);
    line.SmoothNode(2, 1, 1, 0.5f, 0.5f);
    line.SmoothNode(3, 1, 1, 0.5f, 0.5f);
    ExpectVector(Control(line, 0, 2), {6, 0, 0});
    ExpectVector(Control(line, 1, 1), {14, 0, 0});
    // The free end mirrors the joint's handle, which lies on the chord: 20 − 4 = 16.
    ExpectVector(Control(line, 1, 2), {16, 0, 0});
}

TEST(MorphFuncPiecewise, MovingPoints) {
    TZelPiecewiseFunc open;
    AddStraight(open, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    // The number in the brackets is the point. A joint is stored twice, as the end of one piece
    // and the start of the next, and both copies must move or the path would jump there.
    open.SetParamByName("P[2]", std::vector<float>{10, 5});
    ExpectVector(Control(open, 0, 3), {10, 5, 0});
    ExpectVector(Control(open, 1, 0), {10, 5, 0});
    ExpectVector(ValueAt(open, 1000), {10, 5, 0});
    // Both chords now span 10 by 5, so each is √125 long, about 11.18.
    EXPECT_NEAR(open.TotalLength, 2 * std::sqrt(125.0f), 1e-4f);
    open.SetParam(3, TVector{30, 1, 0});
    ExpectVector(ValueAt(open, 2000), {30, 1, 0});

    // Point 1 of a closed path is also the end of the last piece.
    TZelPiecewiseFunc closed;
    AddStraight(closed, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}});
    closed.SetParam(1, TVector{-1, -2, 0});
    ExpectVector(Control(closed, 0, 0), {-1, -2, 0});
    ExpectVector(Control(closed, 2, 3), {-1, -2, 0});

    // A moved Bézier point is smoothed again.
    TZelPiecewiseFunc curve;
    AddStraight(curve, {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}, 1);
    curve.SetParam(2, TVector{50, 50, 0});
    const float h = 0.4f * 50 * std::numbers::sqrt2_v<float>;
    // Point 2 now lies 50√2 from both neighbours, so the handle has grown from 0.4 × 50 = 20 to
    // about 28.28 and stays parallel to the outer chord.
    ExpectVector(Control(curve, 1, 1), {50 + h, 50, 0});

    const std::string base =
        "[TZelMorpFunc.SetParam]: Invalid TZelPiecewiseFunc function \"ZelPiecewiseFunc_Default\"";
    // The path has three points, so 4 is the first index refused. A path without pieces already
    // refuses 1, and too few numbers for the Dim of 2 are reported with the same text.
    EXPECT_EQ(ErrorOf([&] { open.SetParam(4, TVector{}); }), base + " parameter index 4");
    EXPECT_EQ(ErrorOf([&] { TZelPiecewiseFunc().SetParam(1, TVector{}); }), base + " parameter index 1");
    EXPECT_EQ(ErrorOf([&] { open.SetParam(2, std::vector<float>{1}); }), base + " parameter index 2");
}

TEST(MorphFuncParams, NamesAndIndexes) {
    TZelConstantFunc constant;
    TZelPiecewiseFunc piecewise;
    TZelPeriodicFunc periodic;
    TZelParabolicFunc parabolic;
    // Index 0 is Weight for each kind. A piecewise function reads the integer between the brackets
    // and ignores the text around them. It does not check the range here: 12 and −2 come back from
    // an empty path, and refusing them is left to SetParam.
    const std::tuple<const TZelMorphFunc*, const char*, int> known[] = {
        {&constant, "Weight", 0},
        {&constant, "Value", 1},
        {&piecewise, "Weight", 0},
        {&piecewise, "P[3]", 3},
        {&piecewise, "Node[ 12 ]x", 12},
        {&piecewise, "x[-2]", -2},
        {&periodic, "g1", 1},
        {&periodic, "a1", 2},
        {&periodic, "b1", 3},
        {&periodic, "a2", 4},
        {&periodic, "b2", 5},
        {&periodic, "g3", 6},
        {&periodic, "a3", 7},
        {&periodic, "b3", 8},
        {&periodic, "c", 9},
        {&parabolic, "StartPosition", 1},
        {&parabolic, "StartVelocity", 2},
        {&parabolic, "Acceleration", 3},
    };
    for (const auto& [f, name, index] : known) EXPECT_EQ(f->GetParamIdx(name), index) << name;

    // Names are matched with regard to case. A piecewise name without an opening bracket is
    // unknown, while a missing closing bracket leaves no text to read as a number, so the message
    // quotes an empty string.
    const std::tuple<const TZelMorphFunc*, const char*, const char*> unknown[] = {
        {&constant, "weight",
         "[TZelMorphFunc.GetParamIdx]: Invalid TZelConstantFunc function \"ZelConstantFunc_Default\" "
         "parameter "
         "\"weight\""},
        {&periodic, "G1",
         "[TZelMorphFunc.GetParamIdx]: Invalid TZelPeriodicFunc function \"ZelPeriodicFunc_Default\" "
         "parameter "
         "\"G1\""},
        {&parabolic, "Value",
         "[TZelMorphFunc.GetParamIdx]: Invalid TZelParabolicFunc function \"ZelParabolicFunc_Default\" "
         "parameter "
         "\"Value\""},
        {&piecewise, "Point3",
         "[TZelMorphFunc.GetParamIdx]: Invalid TZelPiecewiseFunc function \"ZelPiecewiseFunc_Default\" "
         "parameter "
         "\"Point3\""},
        {&piecewise, "P[x]", "'x' is not a valid integer value"},
        {&piecewise, "P[3", "'' is not a valid integer value"},
    };
    for (const auto& [f, name, message] : unknown) {
        // Plain variables carry the row into the lambda, since capturing structured bindings is
        // not accepted by every compiler.
        const TZelMorphFunc* function = f;
        const std::string param = name;
        EXPECT_EQ(ErrorOf([&] { function->GetParamIdx(param); }), message);
    }
}

TEST(MorphFuncParams, SetParamPerKind) {
    for (auto& f : OneOfEachKind()) {
        f->SetParamByName("Weight", std::vector<float>{0.25f});
        EXPECT_EQ(f->Weight, 0.25f) << f->ClassName();
        // Weight is a single number, so only x of the vector counts. An empty list has no first
        // number and is refused.
        f->SetParam(0, TVector{3, 0, 0});
        EXPECT_EQ(f->Weight, 3) << f->ClassName();
        EXPECT_EQ(ErrorOf([&] { f->SetParam(0, std::vector<float>{}); }),
                  "[TZelMorpFunc.SetParam]: Invalid " + std::string(f->ClassName()) + " function \"" +
                      f->Name + "\" parameter index 0");
    }

    TZelConstantFunc constant;
    constant.SetName("C");
    constant.SetParam(1, TVector{1, 2, 3});
    // With Dim 2 the third component is not taken over and Value keeps its z of 0.
    EXPECT_EQ(constant.Value, (TVector{1, 2, 0}));
    EXPECT_EQ(ErrorOf([&] { constant.SetParam(2, TVector{}); }),
              "[TZelMorpFunc.SetParam]: Invalid TZelConstantFunc function \"C\" parameter index 2");

    TZelPeriodicFunc periodic;
    periodic.SetName("Wave");
    // One index addresses the same coefficient in the term of each component: 0.5 goes to x and
    // 0.25 to y, while z is beyond Dim 2 and stays 0.
    periodic.SetParamByName("b1", std::vector<float>{0.5f, 0.25f});
    EXPECT_EQ(periodic.Terms[0].b1, 0.5f);
    EXPECT_EQ(periodic.Terms[1].b1, 0.25f);
    EXPECT_EQ(periodic.Terms[2].b1, 0);
    periodic.SetParam(9, TVector{4, 5, 6});
    EXPECT_EQ(periodic.Terms[1].c, 5);
    EXPECT_EQ(ErrorOf([&] { periodic.SetParam(10, TVector{}); }),
              "[TZelMorpFunc.SetParam]: Invalid TZelPeriodicFunc function \"Wave\" parameter index 10");

    TZelParabolicFunc parabolic;
    parabolic.Dim = 3;
    parabolic.SetParamByName("StartVelocity", std::vector<float>{5, 6, 7});
    EXPECT_EQ(parabolic.StartVelocity, (TVector{5, 6, 7}));
    EXPECT_EQ(ErrorOf([&] { parabolic.SetParam(-1, TVector{}); }),
              "[TZelMorpFunc.SetParam]: Invalid TZelParabolicFunc function \"ZelParabolicFunc_Default\" "
              "parameter index -1");
    // Dim is 3 here, so two numbers are too few even though index 3 is valid.
    EXPECT_EQ(ErrorOf([&] {
                  parabolic.SetParam(3, std::vector<float>{1, 2});
              }),
              "[TZelMorpFunc.SetParam]: Invalid TZelParabolicFunc function \"ZelParabolicFunc_Default\" "
              "parameter index 3");
}

TEST(MorphFuncEvaluate, ConstantParabolaAndPeriodic) {
    // Time counts in seconds and the acceleration enters as a·t² without a half: 100 × 1² = 100.
    // The z of −1 comes from no field of the function: with Dim 2 a parabola leaves the third
    // component alone.
    TZelParabolicFunc fall;
    fall.Acceleration = {100, 0, 0};
    ExpectVector(ValueAt(fall, 1000), {100, 0, -1});
    fall.StartPosition = {1, 2, 0};
    fall.StartVelocity = {10, 20, 0};
    fall.Acceleration = {0, 0, 0};
    // After half a second x is 1 + 10 × 0.5 = 6 and y is 2 + 20 × 0.5 = 12.
    ExpectVector(ValueAt(fall, 500), {6, 12, -1});

    TZelConstantFunc constant;
    // Unlike the parabola, a constant hands over all three components whatever its Dim.
    constant.Dim = 1;
    constant.Value = {1, 2, 3};
    ExpectVector(ValueAt(constant, 77), {1, 2, 3});

    TZelPeriodicFunc wave;
    wave.Terms[0] = ParsePeriodicExpression("2*sin(3*t+1)+0.5");
    // At one second the argument in x is 3 × 1 + 1 = 4. Only that term was replaced, so y is still
    // sin(t).
    ExpectVector(ValueAt(wave, 1000), {2 * std::sin(4.0f) + 0.5f, std::sin(1.0f), -1});
}

// A <Function> tag with the given attributes and children.
std::unique_ptr<TZelXMLTag> FunctionTag(
    const std::vector<std::pair<std::string, std::string>>& attributes,
    const std::vector<std::pair<std::string, std::string>>& children = {}) {
    // The pairs are added in the given order and may repeat a name, which a map would not allow;
    // the parabolic tag below has two Acceleration children.
    auto tag = std::make_unique<TZelXMLTag>("Function");
    for (const auto& [name, value] : attributes) tag->AddAttribute(name, value);
    for (const auto& [name, value] : children) tag->AddTag(name, value);
    return tag;
}

TEST(MorphFuncTag, EveryKindFromItsTag) {
    // The temporary tag lives until the end of this statement, while the function is used after
    // it, so the function must not depend on the tag once it is created.
    auto constant = CreateMorphFuncByTag(
        FunctionTag({{"Name", "Const"}, {"Dim", "1"}, {"Type", "constant"}}, {{"Value", "(1,2,3)"}}).get());
    ASSERT_NE(dynamic_cast<TZelConstantFunc*>(constant.get()), nullptr);
    EXPECT_EQ(constant->Name, "Const");
    EXPECT_EQ(constant->Dim, 1);
    ExpectVector(ValueAt(*constant, 0), {1, 2, 3});

    auto path =
        CreateMorphFuncByTag(FunctionTag({{"Name", "FPath"}, {"Dim", "2"}, {"Type", "piecewise"}},
                                         {{"Script", "Path (0,0) -- \"0.5\" (100,0); Ending Stop (100,0);"}})
                                 .get());
    ASSERT_NE(dynamic_cast<TZelPiecewiseFunc*>(path.get()), nullptr);
    // The quoted 0.5 is the piece's duration in seconds, so 250 ms is halfway. At 9999 the value
    // comes from the ending's vector, which equals the last point here.
    ExpectVector(ValueAt(*path, 250), {50, 0, 0});
    ExpectVector(ValueAt(*path, 9999), {100, 0, 0});

    // Only XParam: y keeps sin(t) from creation; with Dim 3 the z term is all zero.
    auto wave2 = CreateMorphFuncByTag(
        FunctionTag({{"Dim", "2"}, {"Type", "periodic"}}, {{"XParam", "2*sin(3*t+1)+0.5"}}).get());
    // A tag without a Name attribute gives an empty name, not the default name of the kind.
    EXPECT_EQ(wave2->Name, "");
    ExpectVector(ValueAt(*wave2, 1000), {2 * std::sin(4.0f) + 0.5f, std::sin(1.0f), -1});
    auto wave3 = CreateMorphFuncByTag(
        FunctionTag({{"Dim", "3"}, {"Type", "periodic"}}, {{"XParam", "3"}, {"YParam", "cos(t)"}}).get());
    ExpectVector(ValueAt(*wave3, 0), {3, 1, 0});

    auto fall =
        CreateMorphFuncByTag(FunctionTag({{"Dim", "2"}, {"Type", "parabolic"}}, {{"StartPosition", "(1,2)"},
                                                                                 {"StartVelocity", "0,0"},
                                                                                 {"Acceleration", "(100,0)"},
                                                                                 {"Acceleration", "(5,5)"}})
                                 .get());
    // The first Acceleration child wins: 1 + 100 × 1² = 101, where the second would give 6 and 7.
    // A vector may be written with or without its brackets.
    ExpectVector(ValueAt(*fall, 1000), {101, 2, -1});

    // No tag, or a tag with another name, is answered with null and not with an error, even when
    // its attributes would be valid.
    EXPECT_EQ(CreateMorphFuncByTag(nullptr), nullptr);
    TZelXMLTag other("Morph");
    other.AddAttribute("Dim", "2");
    other.AddAttribute("Type", "constant");
    EXPECT_EQ(CreateMorphFuncByTag(&other), nullptr);
}

TEST(MorphFuncTag, Errors) {
    // Type is compared with regard to case, so Constant is refused. A Dim that is no integer
    // brings the conversion's own message, while 0 and 4 are numbers just outside the accepted 1
    // to 3.
    const std::pair<std::vector<std::pair<std::string, std::string>>, const char*> cases[] = {
        {{{"Type", "constant"}}, "[CreateMorphFuncByTag]: <Function> tag has no \"Dim\" attribute"},
        {{{"Dim", "2"}}, "[CreateMorphFuncByTag]: <Function> tag has no \"Type\" attribute"},
        {{{"Dim", "2"}, {"Type", "Constant"}},
         "[CreateMorphFuncByTag]: Invalid <Function> tag \"Type\" attribute value"},
        {{{"Dim", "two"}, {"Type", "constant"}}, "'two' is not a valid integer value"},
        {{{"Dim", "4"}, {"Type", "constant"}},
         "[CreateMorphFuncByTag]: Invalid <Function> tag \"Dim\" attribute value"},
        {{{"Dim", "0"}, {"Type", "periodic"}},
         "[CreateMorphFuncByTag]: Invalid <Function> tag \"Dim\" attribute value"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf([&] { CreateMorphFuncByTag(FunctionTag(c.first).get()); }), c.second);

    const std::pair<std::vector<std::pair<std::string, std::string>>, const char*> children[] = {
        {{{"Value", "(1,2,3,4)"}}, "[StrToVect]: \"(1,2,3,4)\" string-to-vector convertation failed"},
        {{{"XParam", "sin((t)"}}, "Mismatching brackets in expression \"sin((t)\""},
        {{{"Acceleration", "(1,y)"}}, "'y' is not a valid floating point value"},
    };
    // Each entry is the kind that reads the faulty child at the same index, so the two arrays must
    // stay in step. The parsers' messages come through without a prefix naming the tag.
    const char* types[] = {"constant", "periodic", "parabolic"};
    for (std::size_t i = 0; i < std::size(children); ++i)
        EXPECT_EQ(ErrorOf([&] {
                      CreateMorphFuncByTag(
                          FunctionTag({{"Dim", "2"}, {"Type", types[i]}}, children[i].first).get());
                  }),
                  children[i].second);
}

TEST(MorphFuncAssign, CopiesEveryKindAndRefusesOthers) {
    TZelPiecewiseFunc path;
    path.SetName("FPath");
    path.Dim = 3;
    path.Weight = 0.5f;
    path.OwnedByMorph = false;
    path.SetScript("Set FirstAngle 10; Path (0,0,0) .. (50,50,0) .. (100,0,0); Ending ReverseStop (1,2,3);");
    TZelPiecewiseFunc copy;
    ASSERT_TRUE(copy.Assign(&path));
    EXPECT_EQ(copy.Name, "FPath");
    EXPECT_EQ(copy.Dim, 3);
    EXPECT_EQ(copy.Weight, 0.5f);
    EXPECT_FALSE(copy.OwnedByMorph);
    EXPECT_EQ(copy.Ending, peReverseStop);
    EXPECT_EQ(copy.EndingVector, (TVector{1, 2, 3}));
    EXPECT_EQ(copy.FirstAngle, 10);
    EXPECT_EQ(copy.NodeCount, 3);
    EXPECT_EQ(copy.TotalTime, path.TotalTime);
    EXPECT_EQ(copy.TotalLength, path.TotalLength);
    // The loop below needs both pieces to be present, so a wrong count ends the test here.
    ASSERT_EQ(copy.PieceCount(), 2);
    for (std::uint32_t t : {0u, 300u, 1000u, 1700u, 2500u})
        EXPECT_EQ(ValueAt(copy, t), ValueAt(path, t)) << t;
    // The copy must own its pieces: a write to it may not show in the source.
    copy.Pieces[0].Points[0][0] = 99;
    EXPECT_EQ(path.Pieces[0].Points[0][0], 0);

    TZelPeriodicFunc wave;
    wave.Terms[2] = ParsePeriodicExpression("sin(t)*cos(2*t)+1");
    TZelPeriodicFunc waveCopy;
    ASSERT_TRUE(waveCopy.Assign(&wave));
    // Both functions have Dim 2, yet the z term is copied too: assignment carries all the terms,
    // not only those in use.
    EXPECT_EQ(waveCopy.Terms[2].HasProduct, 1);
    EXPECT_EQ(waveCopy.Terms[2].c, 1);

    TZelParabolicFunc fall;
    fall.StartPosition = {1, 2, 3};
    fall.StartVelocity = {4, 5, 6};
    fall.Acceleration = {7, 8, 9};
    const auto fallCopy = CreateOfClass<TZelMorphFunc>(fall);
    // Called through the base class, assignment still has to copy the fields that only a parabola
    // has, or the values would differ.
    ASSERT_TRUE(fallCopy->Assign(&fall));
    EXPECT_EQ(ValueAt(*fallCopy, 1234), ValueAt(fall, 1234));

    TZelConstantFunc constant;
    constant.SetName("Kept");
    constant.Value = {1, 1, 1};
    TZelConstantFunc constantCopy;
    ASSERT_TRUE(constantCopy.Assign(&constant));
    EXPECT_EQ(constantCopy.Value, (TVector{1, 1, 1}));

    // Another kind, another class or nothing: refused, nothing changes.
    EXPECT_FALSE(constant.Assign(&path));
    EXPECT_FALSE(path.Assign(&wave));
    TZelBaseObject plain;
    EXPECT_FALSE(constant.Assign(&plain));
    EXPECT_FALSE(constant.Assign(nullptr));
    // The kind has to be checked before the first field is copied: a partial copy from the path
    // would have left the name FPath and a Dim of 3.
    EXPECT_EQ(constant.Name, "Kept");
    EXPECT_EQ(constant.Dim, 2);
    EXPECT_EQ(path.Name, "FPath");
}

}  // namespace
}  // namespace zel
