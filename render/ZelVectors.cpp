/*
 * Computes the vector, matrix and cubic curve arithmetic of the effect layer in single precision,
 * with results depending only on the arguments. Dim is clamped to 0 to 3 before it bounds a loop,
 * which keeps matrix and curve indices in range. The 3×3 product takes column vectors, while the
 * axis matrices and the 4×4 functions take row vectors, so the two groups turn opposite ways when
 * mixed. Curve length is found by recursion: a curve is halved until its control polygon is nearly
 * as short as its chord, and the polygon lengths of the pieces are summed.
 */
#include "render/ZelVectors.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "render/ZelFXNumbers.h"

namespace zel {

namespace {

// The number of components an operation of dimension Dim may touch.
int Axes(int Dim) { return Dim < 0 ? 0 : (Dim > 3 ? 3 : Dim); }

// VectSub leaves components beyond Dim as they were in its first argument; passing the same Dim to
// VectLength keeps them out of the distance.
float Distance(const TBezierPoints& Points, std::size_t From, std::size_t To, int Dim) {
    return VectLength(VectSub(BezierControl(Points, To), BezierControl(Points, From), Dim), Dim);
}

float ArcLength(const TBezierPoints& Points, int Dim, float Tolerance, int Depth) {
    constexpr int kMaxDepth = 16;
    const float polygon =
        Distance(Points, 0, 1, Dim) + Distance(Points, 1, 2, Dim) + Distance(Points, 2, 3, Dim);
    const float chord = Distance(Points, 0, 3, Dim);
    // The negated comparison also ends the recursion when the difference is NaN. Tolerance is
    // applied to each piece undivided, so the error of the sum can exceed it. The depth limit
    // allows up to 65,536 pieces.
    if (!(std::fabs(polygon - chord) > Tolerance) || Depth >= kMaxDepth) return polygon;
    TBezierPoints left, right;
    SplitBezier(Points, Dim, left, right);
    return ArcLength(left, Dim, Tolerance, Depth + 1) + ArcLength(right, Dim, Tolerance, Depth + 1);
}

}  // namespace

TVector VectMake(float X, float Y, float Z) { return TVector{X, Y, Z}; }

TVector StrToVect(std::string_view Text) {
    const std::vector<std::string> parts = SplitString(TrimBlanks(Text), ',', true);
    // The count must be checked before the loop, because TVector's index operator maps every index
    // other than 0 and 1 to z and a fourth piece would overwrite the third.
    if (parts.empty() || parts.size() > 3)
        throw EZelError("[StrToVect]: \"" + std::string(Text) + "\" string-to-vector convertation failed");
    TVector result;
    for (std::size_t i = 0; i < parts.size(); ++i) result[static_cast<int>(i)] = StrToSingle(parts[i]);
    return result;
}

float VectSqrLength(const TVector& V, int Dim) {
    float sum = 0;
    for (int i = 0; i < Axes(Dim); ++i) sum += V[i] * V[i];
    return sum;
}

float VectLength(const TVector& V, int Dim) { return std::sqrt(VectSqrLength(V, Dim)); }

TVector VectNormalize(const TVector& V, int Dim) {
    TVector result;
    const float length = VectLength(V, Dim);
    // Returning here avoids dividing by zero or by a tiny length. Otherwise (3, 4) in two
    // dimensions has length 5 and becomes (0.6, 0.8).
    if (length < 1e-6f) return result;
    const float k = 1.0f / length;
    for (int i = 0; i < Axes(Dim); ++i) result[i] = V[i] * k;
    return result;
}

TVector VectAdd(const TVector& A, const TVector& B, int Dim) {
    TVector result = A;
    for (int i = 0; i < Axes(Dim); ++i) result[i] = A[i] + B[i];
    return result;
}

TVector VectSub(const TVector& A, const TVector& B, int Dim) {
    TVector result = A;
    for (int i = 0; i < Axes(Dim); ++i) result[i] = A[i] - B[i];
    return result;
}

TVector VectScale(const TVector& V, int Dim, float K) {
    TVector result = V;
    for (int i = 0; i < Axes(Dim); ++i) result[i] = K * V[i];
    return result;
}

float VectDot(const TVector& A, const TVector& B, int Dim) {
    float sum = 0;
    for (int i = 0; i < Axes(Dim); ++i) sum += A[i] * B[i];
    return sum;
}

// K is not limited to 0 to 1: from 2 to 6, K = 0.25 gives 3 and K = 1.5 runs past the end to 8.
TVector VectLerp(const TVector& A, const TVector& B, int Dim, float K) {
    TVector result = A;
    for (int i = 0; i < Axes(Dim); ++i) result[i] = A[i] + K * (B[i] - A[i]);
    return result;
}

TVector VectCross(const TVector& A, const TVector& B) {
    return TVector{A.y * B.z - A.z * B.y, A.z * B.x - A.x * B.z, A.x * B.y - A.y * B.x};
}

// The two-dimensional and three-dimensional cases turn in opposite senses. A quarter turn takes
// (1, 0) to (0, −1) with Dim 2, but (1, 0, 0) to (0, 1, 0) with Dim 3 about +z. Any other Dim
// returns V unchanged.
TVector VectRotate(const TVector& V, const TVector& Axis, int Dim, float Angle) {
    TVector result = V;
    const float c = std::cos(Angle);
    const float s = std::sin(Angle);
    if (Dim == 1) {
        result.x = V.x * c;
    } else if (Dim == 2) {
        result.x = V.x * c + V.y * s;
        result.y = -V.x * s + V.y * c;
    } else if (Dim == 3) {
        const TVector n = VectNormalize(Axis, 3);
        // The exact comparison with 0 works because VectNormalize returns exact zeros for an axis
        // that is too short.
        if (VectSqrLength(n, 3) == 0) return result;
        // The unit quaternion (n·sin(A/2), cos(A/2)) as a 3×3 matrix for column vectors.
        const float hs = std::sin(Angle * 0.5f);
        const float qx = n.x * hs, qy = n.y * hs, qz = n.z * hs, qw = std::cos(Angle * 0.5f);
        TMatrix3 r;
        r.m[0][0] = 1 - 2 * (qy * qy + qz * qz);
        r.m[0][1] = 2 * (qx * qy - qz * qw);
        r.m[0][2] = 2 * (qx * qz + qy * qw);
        r.m[1][0] = 2 * (qx * qy + qz * qw);
        r.m[1][1] = 1 - 2 * (qx * qx + qz * qz);
        r.m[1][2] = 2 * (qy * qz - qx * qw);
        r.m[2][0] = 2 * (qx * qz - qy * qw);
        r.m[2][1] = 2 * (qy * qz + qx * qw);
        r.m[2][2] = 1 - 2 * (qx * qx + qy * qy);
        result = Matrix3MulVect(r, V, 3);
    }
    return result;
}

TMatrix3 Matrix3Identity() {
    TMatrix3 m;
    for (int i = 0; i < 3; ++i) m.m[i][i] = 1;
    return m;
}

TMatrix4 Matrix4Identity() {
    TMatrix4 m;
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1;
    return m;
}

TVector Matrix3MulVect(const TMatrix3& M, const TVector& V, int Dim) {
    TVector result = V;
    for (int i = 0; i < Axes(Dim); ++i) {
        float sum = 0;
        for (int j = 0; j < Axes(Dim); ++j) sum += M.m[i][j] * V[j];
        result[i] = sum;
    }
    return result;
}

// Each case picks its plane in cyclic order (y-z, z-x, x-y), which gives the three axes the same
// handedness. Being laid out for row vectors, the matrix turns the other way if handed to
// Matrix3MulVect.
TMatrix3 AxisRotationMatrix3(char Axis, float Angle) {
    TMatrix3 m = Matrix3Identity();
    const float c = std::cos(Angle);
    const float s = std::sin(Angle);
    // The two axes of the plane the rotation turns.
    int a, b;
    switch (Axis) {
        case 'X':
        case 'x':
            a = 1, b = 2;
            break;
        case 'Y':
        case 'y':
            a = 2, b = 0;
            break;
        case 'Z':
        case 'z':
            a = 0, b = 1;
            break;
        default:
            return m;
    }
    m.m[a][a] = c;
    m.m[a][b] = s;
    m.m[b][a] = -s;
    m.m[b][b] = c;
    return m;
}

TMatrix4 AxisTransformMatrix4(char Axis, const TVector& Offset, float Angle) {
    TMatrix4 m = Matrix4Identity();
    const TMatrix3 r = AxisRotationMatrix3(Axis, Angle);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m.m[i][j] = r.m[i][j];
    // The fourth column keeps its identity values 0, 0, 0, 1, so products of these matrices stay
    // affine, as TransformPoint needs: it ignores that column.
    for (int j = 0; j < 3; ++j) m.m[3][j] = Offset[j];
    return m;
}

TMatrix4 Matrix4Mul(const TMatrix4& A, const TMatrix4& B) {
    TMatrix4 m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += A.m[i][k] * B.m[k][j];
            m.m[i][j] = sum;
        }
    return m;
}

TVector TransformPoint(const TVector& V, const TMatrix4& M) {
    TVector result;
    for (int j = 0; j < 3; ++j) result[j] = V.x * M.m[0][j] + V.y * M.m[1][j] + V.z * M.m[2][j] + M.m[3][j];
    return result;
}

// With D = 100 and z = 100, k is 0.5, so (40, 20) around centre (400, 300) lands at (420, 290).
// Points with z below −D are not rejected: k turns negative and mirrors them through the centre.
TVector ProjectPoint(const TVector& V, float CenterX, float CenterY, float D) {
    // A point at z = −D would divide by zero: the divisor keeps at least 1e-6, with its sign.
    constexpr float kMinDivisor = 1e-6f;
    float divisor = D + V.z;
    if (std::fabs(divisor) < kMinDivisor) divisor = divisor < 0 ? -kMinDivisor : kMinDivisor;
    const float k = D / divisor;
    return TVector{CenterX + V.x * k, CenterY - V.y * k, 0};
}

TVector BezierControl(const TBezierPoints& Points, std::size_t K) {
    return TVector{Points[0][K], Points[1][K], Points[2][K]};
}

// Control values 0, 2, 4, 8 split into 0, 1, 2, 3.25 and 3.25, 4.5, 6, 8. Left must not be the
// same object as Points, since p[3] is read after Left[i] is written.
void SplitBezier(const TBezierPoints& Points, int Dim, TBezierPoints& Left, TBezierPoints& Right) {
    Left = Points;
    Right = Points;
    for (std::size_t i = 0; i < static_cast<std::size_t>(Axes(Dim)); ++i) {
        const auto& p = Points[i];
        const float p01 = (p[0] + p[1]) * 0.5f, p12 = (p[1] + p[2]) * 0.5f, p23 = (p[2] + p[3]) * 0.5f;
        const float p012 = (p01 + p12) * 0.5f, p123 = (p12 + p23) * 0.5f;
        const float mid = (p012 + p123) * 0.5f;
        Left[i] = {p[0], p01, p012, mid};
        Right[i] = {mid, p123, p23, p[3]};
    }
}

float BezierArcLength(const TBezierPoints& Points, int Dim, float Tolerance) {
    return ArcLength(Points, Dim, Tolerance, 0);
}

}  // namespace zel
