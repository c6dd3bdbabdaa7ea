#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "render/ZelVectors.h"
#include "tests/render/MorphTestHelpers.h"

namespace zel {
namespace {

using testing_fx::ErrorOf;
using testing_fx::ExpectVector;

constexpr float kPi = std::numbers::pi_v<float>;

TEST(VectorBasics, DimLimitsTheComponentsTouched) {
    const TVector a{3, 4, 12};
    const TVector b{1, 2, 3};
    EXPECT_FLOAT_EQ(VectLength(a, 2), 5);
    EXPECT_FLOAT_EQ(VectLength(a, 3), 13);
    EXPECT_FLOAT_EQ(VectSqrLength(a, 1), 9);
    EXPECT_FLOAT_EQ(VectDot(a, b, 2), 11);
    ExpectVector(VectAdd(a, b, 2), {4, 6, 12});
    ExpectVector(VectSub(a, b, 1), {2, 4, 12});
    ExpectVector(VectScale(a, 2, 2), {6, 8, 12});
    ExpectVector(VectLerp(a, b, 3, 0.5f), {2, 3, 7.5f});
    ExpectVector(VectCross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
    // Normalising zeroes the components beyond Dim and gives zero below a length of 1e-6.
    ExpectVector(VectNormalize(a, 2), {0.6f, 0.8f, 0});
    ExpectVector(VectNormalize({5e-7f, 0, 0}, 1), {0, 0, 0});
    ExpectVector(VectNormalize({2e-6f, 0, 0}, 1), {1, 0, 0});
    EXPECT_EQ(VectMake(1, 2, 3), (TVector{1, 2, 3}));
}

TEST(VectorText, StrToVectWithAndWithoutParentheses) {
    const std::pair<const char*, TVector> cases[] = {
        {"(12.5,-3)", {12.5f, -3, 0}},
        {"0,0,1", {0, 0, 1}},
        {"  ( 1, 2 )  ", {1, 2, 0}},
        {"7", {7, 0, 0}},
        {"(-0.25, 1e2, +3)", {-0.25f, 100, 3}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(StrToVect(text), expected);
    }
    const std::pair<const char*, const char*> errors[] = {
        {"1,2,3,4", "[StrToVect]: \"1,2,3,4\" string-to-vector convertation failed"},
        {"()", "[StrToVect]: \"()\" string-to-vector convertation failed"},
        {"", "[StrToVect]: \"\" string-to-vector convertation failed"},
        {"(1,x)", "'x' is not a valid floating point value"},
        {"(1,,2)", "'' is not a valid floating point value"},
        {"1.5.2", "'1.5.2' is not a valid floating point value"},
    };
    for (const auto& [text, message] : errors) {
        const std::string input = text;
        EXPECT_EQ(ErrorOf([&] { StrToVect(input); }), message) << input;
    }
}

TEST(VectorRotate, TwoAndThreeDimensions) {
    // Dim 2: (x cos A + y sin A, −x sin A + y cos A).
    ExpectVector(VectRotate({1, 0, 7}, {}, 2, kPi / 2), {0, -1, 7});
    ExpectVector(VectRotate({0, 2, 0}, {}, 2, kPi / 2), {2, 0, 0});
    // Dim 1: x cos A.
    ExpectVector(VectRotate({2, 5, 0}, {}, 1, kPi / 3), {1, 5, 0});
    // Dim 3: right-handed about the normalised axis.
    ExpectVector(VectRotate({1, 0, 0}, {0, 0, 5}, 3, kPi / 2), {0, 1, 0});
    ExpectVector(VectRotate({0, 1, 0}, {3, 0, 0}, 3, kPi / 2), {0, 0, 1});
    ExpectVector(VectRotate({1, 1, 0}, {1, 1, 0}, 3, 1.0f), {1, 1, 0});
    // A zero axis leaves the vector unrotated.
    ExpectVector(VectRotate({1, 2, 3}, {0, 0, 0}, 3, 1.0f), {1, 2, 3});
}

TEST(VectorMatrix, AxisRotationsTransformsAndProduct) {
    const TVector offset{10, 20, 30};
    // Row vectors, right-handed: X turns y into z, Y turns z into x, Z turns x into y.
    ExpectVector(TransformPoint({0, 1, 0}, AxisTransformMatrix4('x', offset, kPi / 2)), {10, 20, 31});
    ExpectVector(TransformPoint({0, 0, 1}, AxisTransformMatrix4('Y', offset, kPi / 2)), {11, 20, 30});
    ExpectVector(TransformPoint({1, 0, 0}, AxisTransformMatrix4('Z', offset, kPi / 2)), {10, 21, 30});
    // Another letter is no rotation.
    ExpectVector(TransformPoint({1, 2, 3}, AxisTransformMatrix4('Q', {}, 1.0f)), {1, 2, 3});
    const TMatrix3 z = AxisRotationMatrix3('z', kPi / 6);
    EXPECT_FLOAT_EQ(z.m[0][1], 0.5f);
    EXPECT_FLOAT_EQ(z.m[1][0], -0.5f);
    EXPECT_FLOAT_EQ(z.m[2][2], 1);

    // A × B applies A first: move by (1, 0, 0), then turn about Z.
    const TMatrix4 move = AxisTransformMatrix4('X', {1, 0, 0}, 0);
    const TMatrix4 turn = AxisTransformMatrix4('Z', {}, kPi / 2);
    ExpectVector(TransformPoint({0, 0, 0}, Matrix4Mul(move, turn)), {0, 1, 0});
    ExpectVector(TransformPoint({0, 0, 0}, Matrix4Mul(turn, move)), {1, 0, 0});
    ExpectVector(TransformPoint({4, 5, 6}, Matrix4Identity()), {4, 5, 6});

    // A 3×3 matrix is applied to a column vector over Dim components.
    TMatrix3 m = Matrix3Identity();
    m.m[0][1] = 2;
    m.m[1][0] = 3;
    m.m[0][2] = 100;
    ExpectVector(Matrix3MulVect(m, {1, 1, 1}, 2), {3, 4, 1});
}

TEST(VectorProject, CameraDistance) {
    // k = 720 / (720 + 720) = 0.5.
    ExpectVector(ProjectPoint({100, 50, 720}, 400, 300, 720), {450, 275, 0});
    ExpectVector(ProjectPoint({100, 50, 0}, 400, 300, 720), {500, 250, 0});
    // At z = −D, or just beyond, the divisor is held at ±1e-6 instead of dividing by zero.
    const std::pair<float, float> nearCamera[] = {{-1.0f, 1e6f}, {-1.0000001f, -1e6f}};
    for (const auto& [z, k] : nearCamera) {
        const TVector far = ProjectPoint({1, 2, z}, 0, 0, 1);
        EXPECT_NEAR(far.x, k, 1) << z;
        EXPECT_NEAR(far.y, -2 * k, 2) << z;
    }
}

TEST(VectorBezier, SplitAndArcLength) {
    TBezierPoints p{};
    p[0] = {0, 2, 4, 8};
    p[1] = {1, 1, 1, 1};
    TBezierPoints left, right;
    SplitBezier(p, 2, left, right);
    EXPECT_EQ(left[0], (std::array<float, 4>{0, 1, 2, 3.25f}));
    EXPECT_EQ(right[0], (std::array<float, 4>{3.25f, 4.5f, 6, 8}));
    EXPECT_EQ(left[1], (std::array<float, 4>{1, 1, 1, 1}));

    // Control points on the chord: the length is the chord.
    TBezierPoints straight{};
    straight[0] = {0, 30, 60, 90};
    straight[1] = {0, 40, 80, 120};
    EXPECT_FLOAT_EQ(BezierArcLength(straight, 2, 1e-6f), 150);

    // A curved piece against a fine polyline of the curve, summed in double.
    TBezierPoints curve{};
    curve[0] = {0, 0, 100, 100};
    curve[1] = {0, 80, 80, 0};
    double reference = 0;
    double px = 0, py = 0;
    constexpr int kSteps = 200000;
    for (int i = 1; i <= kSteps; ++i) {
        const double u = static_cast<double>(i) / kSteps, v = 1 - u;
        const double x = 3 * u * v * (v * 0 + u * 100) + u * u * u * 100;
        const double y = 3 * u * v * (v * 80 + u * 80);
        reference += std::hypot(x - px, y - py);
        px = x;
        py = y;
    }
    EXPECT_NEAR(BezierArcLength(curve, 2, 1e-6f), reference, 1e-2);

    // Huge coordinates never agree within 1e-6 in single precision: the halving still ends.
    TBezierPoints huge{};
    huge[0] = {0, 1e15f, 2e15f, 3e15f};
    huge[1] = {0, 1e15f, -1e15f, 0};
    const float length = BezierArcLength(huge, 2, 1e-6f);
    EXPECT_TRUE(std::isfinite(length));
    EXPECT_GT(length, 3e15f);
}

}  // namespace
}  // namespace zel
