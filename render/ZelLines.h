#pragma once
// Anti-aliased lines at floating-point coordinates, by Xiaolin Wu's method. The drawing operations
// (DrawLine, DrawLineAdd, DrawRectangle, DrawCorners) are members of TZelSurfaceEngine; this header
// holds the walk along a line that both line operations share.
#include <cmath>
#include <cstdint>
#include <utility>

namespace zel {

// v - Floor(v), always in [0, 1).
inline double LineFrac(double v) { return v - std::floor(v); }

// Calls plot(column, row, weight) for every pixel of the line from (X1, Y1) to (X2, Y2) that lies
// in columns 1 .. Width - 1 and rows 1 .. Height - 1, in the order of Wu's method: the first end
// point's two pixels, the second end point's two, then the pixels between them. Only the columns
// (rows, when the line is steep) on the picture are walked, so a line to a far-off point costs no
// more than one across the picture. A non-finite coordinate, or a line of length 0, plots nothing.
template <class Plot>
void WalkWuLine(double X1, double Y1, double X2, double Y2, std::int32_t Width, std::int32_t Height,
                Plot&& plot) {
    double dx = X2 - X1, dy = Y2 - Y1;
    if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0)) return;
    // u runs along the major axis (columns, or rows when steep), v along the other.
    const bool steep = std::fabs(dx) <= std::fabs(dy);
    if (steep) {
        std::swap(X1, Y1);
        std::swap(X2, Y2);
    }
    if (X1 > X2) {
        std::swap(X1, X2);
        std::swap(Y1, Y2);
    }
    const double gradient = (Y2 - Y1) / (X2 - X1);
    const double uMax = static_cast<double>(steep ? Height : Width) - 1;
    const double vMax = static_cast<double>(steep ? Width : Height) - 1;
    const auto put = [&](double u, double v, double w) {
        if (!(u >= 1 && u <= uMax && v >= 1 && v <= vMax)) return;
        const auto ui = static_cast<std::int32_t>(u), vi = static_cast<std::int32_t>(v);
        if (steep)
            plot(vi, ui, w);
        else
            plot(ui, vi, w);
    };
    const auto putPair = [&](double u, double v, double w) {
        put(u, std::floor(v), (1 - LineFrac(v)) * w);
        put(u, std::floor(v) + 1, LineFrac(v) * w);
    };

    double xe = std::floor(X1 + 0.5);
    double ye = Y1 + gradient * (xe - X1);
    putPair(xe, ye, 1 - LineFrac(X1 + 0.5));
    const double x1p = xe;
    double inter = ye + gradient;

    xe = std::floor(X2 + 0.5);
    ye = Y2 + gradient * (xe - X2);
    putPair(xe, ye, 1 - LineFrac(X2 - 0.5));
    const double x2p = xe;

    double u = x1p + 1;
    const double last = std::fmin(x2p - 1, uMax);
    if (u < 1 && last >= 1) {
        // Columns before the picture plot nothing; within a few thousand of it they are stepped
        // over by the same additions as drawn ones, farther off the position is computed at once.
        const double skipped = 1 - u;
        if (skipped <= 4096)
            for (double k = 0; k < skipped; ++k) inter += gradient;
        else
            inter += gradient * skipped;
        u = 1;
    }
    for (; u <= last; ++u) {
        putPair(u, inter, 1);
        inter += gradient;
    }
}

}  // namespace zel
