#pragma once
// Small single-precision vectors and matrices of the effect layer, and cubic Bézier helpers.
// An operation of dimension Dim (1 to 3) uses and writes only the first Dim components; the others
// keep the value of the first vector argument unless said otherwise.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zel {

struct TVector {
    float x = 0;
    float y = 0;
    float z = 0;

    // Component I (0 x, 1 y, 2 z).
    float& operator[](int I) { return I == 0 ? x : (I == 1 ? y : z); }
    float operator[](int I) const { return I == 0 ? x : (I == 1 ? y : z); }
    bool operator==(const TVector&) const = default;
};

// Row by row. A 3×3 matrix is applied to a column vector.
struct TMatrix3 {
    float m[3][3] = {};
};

// Row by row. Applied to a row vector with the translation in the fourth row; A × B applies A first.
struct TMatrix4 {
    float m[4][4] = {};
};

// The four control values P0..P3 of a cubic, per axis: [axis][k].
using TBezierPoints = std::array<std::array<float, 4>, 3>;

TVector VectMake(float X, float Y, float Z);
// One to three comma-separated decimal numbers, with or without parentheses, e.g. "(12.5,-3)" or
// "0,0,1"; components not written are 0. Raises on no piece, on more than three and on a piece that
// is not a number.
TVector StrToVect(std::string_view Text);

float VectLength(const TVector& V, int Dim);
float VectSqrLength(const TVector& V, int Dim);
// The zero vector when the length is below 1e-6; components beyond Dim are zero.
TVector VectNormalize(const TVector& V, int Dim);
TVector VectAdd(const TVector& A, const TVector& B, int Dim);
// A − B.
TVector VectSub(const TVector& A, const TVector& B, int Dim);
// K × V.
TVector VectScale(const TVector& V, int Dim, float K);
float VectDot(const TVector& A, const TVector& B, int Dim);
// A + K × (B − A).
TVector VectLerp(const TVector& A, const TVector& B, int Dim, float K);
TVector VectCross(const TVector& A, const TVector& B);
// Angle in radians. Dim 1: x·cos. Dim 2: (x cos + y sin, −x sin + y cos). Dim 3: the right-handed
// rotation about the normalised Axis (all three components); an axis shorter than 1e-6 gives no
// rotation.
TVector VectRotate(const TVector& V, const TVector& Axis, int Dim, float Angle);

TMatrix3 Matrix3Identity();
TMatrix4 Matrix4Identity();
// Component i < Dim := row i · V over the first Dim columns.
TVector Matrix3MulVect(const TMatrix3& M, const TVector& V, int Dim);
// The right-handed rotation by Angle about the axis letter X, Y or Z (either case), for row vectors;
// the identity for another letter.
TMatrix3 AxisRotationMatrix3(char Axis, float Angle);
// The rotation in the upper left and Offset in the fourth row: v becomes v·R + Offset.
TMatrix4 AxisTransformMatrix4(char Axis, const TVector& Offset, float Angle);
TMatrix4 Matrix4Mul(const TMatrix4& A, const TMatrix4& B);
// The row vector (x, y, z, 1) times M.
TVector TransformPoint(const TVector& V, const TMatrix4& M);
// k = D / (D + z); (CenterX + x·k, CenterY − y·k, 0). The divisor D + z is held at least 1e-6 away
// from zero, keeping its sign.
TVector ProjectPoint(const TVector& V, float CenterX, float CenterY, float D);

// Control value K (0 start .. 3 end) of Points as a vector.
TVector BezierControl(const TBezierPoints& Points, std::size_t K);
// de Casteljau halving at ½.
void SplitBezier(const TBezierPoints& Points, int Dim, TBezierPoints& Left, TBezierPoints& Right);
// The arc length: the control polygon's length once it agrees with the chord within Tolerance,
// otherwise the sum of the two halves. Single precision may never agree: the halving stops at a
// depth of 16 and takes the polygon there.
float BezierArcLength(const TBezierPoints& Points, int Dim, float Tolerance);

}  // namespace zel
