#pragma once
// A small drawing surface for the content generator: colour and alpha planes, shapes laid over them
// with their edges smoothed by a fixed 4 x 4 sampling grid. Every routine is plain arithmetic on
// fixed numbers, so the same calls give the same bytes on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "render/ZelRgbPicture.h"
#include "tools/contentgen/WidgetPictures.h"

namespace zel::content {

// Linear mix of two colours, T from 0 (A) to 1 (B).
inline TRgb Mix(TRgb A, TRgb B, double T) {
    const auto channel = [T](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * std::clamp(T, 0.0, 1.0)));
    };
    return {channel(A.R, B.R), channel(A.G, B.G), channel(A.B, B.B)};
}

// A shape: whether the point (X, Y), in pixels of the canvas, lies inside.
using TShape = std::function<bool(double X, double Y)>;
// A colour by the point, for gradients and patterns.
using TPaint = std::function<TRgb(double X, double Y)>;

class TCanvas {
public:
    TCanvas(std::int32_t Width, std::int32_t Height, TRgb Fill = {}, std::uint8_t Alpha = 0)
        : Width_(Width),
          Height_(Height),
          Rgb_(static_cast<std::size_t>(Width) * Height * 3),
          Alpha_(static_cast<std::size_t>(Width) * Height, Alpha) {
        for (std::size_t i = 0; i < Alpha_.size(); ++i) {
            Rgb_[i * 3] = Fill.R;
            Rgb_[i * 3 + 1] = Fill.G;
            Rgb_[i * 3 + 2] = Fill.B;
        }
    }

    std::int32_t Width() const { return Width_; }
    std::int32_t Height() const { return Height_; }
    const std::vector<std::uint8_t>& Alpha() const { return Alpha_; }

    TRgbPicture Picture() const {
        TRgbPicture picture;
        picture.Width = Width_;
        picture.Height = Height_;
        picture.Rgb = Rgb_;
        return picture;
    }

    // Lays the colour over the pixel with the opacity Cover (0 to 1) times Opacity (0 to 255):
    // source over destination, for colour and alpha alike.
    void Blend(std::int32_t X, std::int32_t Y, TRgb Colour, double Cover, std::uint8_t Opacity = 255) {
        if (X < 0 || Y < 0 || X >= Width_ || Y >= Height_ || Cover <= 0) return;
        const std::size_t i = static_cast<std::size_t>(Y) * Width_ + X;
        const double a = std::min(Cover, 1.0) * Opacity / 255.0;
        const double below = Alpha_[i] / 255.0;
        const double out = a + below * (1 - a);
        if (out <= 0) return;
        const auto channel = [&](std::uint8_t& d, std::uint8_t s) {
            d = static_cast<std::uint8_t>(std::lround((s * a + d * below * (1 - a)) / out));
        };
        channel(Rgb_[i * 3], Colour.R);
        channel(Rgb_[i * 3 + 1], Colour.G);
        channel(Rgb_[i * 3 + 2], Colour.B);
        Alpha_[i] = static_cast<std::uint8_t>(std::lround(out * 255));
    }

    // Fills Shape within the box (X0, Y0)-(X1, Y1) with Paint; each pixel is covered by the share
    // of its 16 sample points that lie inside.
    void Fill(double X0, double Y0, double X1, double Y1, const TShape& Shape, const TPaint& Paint,
              std::uint8_t Opacity = 255) {
        const std::int32_t xa = std::max(0, static_cast<std::int32_t>(std::floor(X0)));
        const std::int32_t ya = std::max(0, static_cast<std::int32_t>(std::floor(Y0)));
        const std::int32_t xb = std::min(Width_, static_cast<std::int32_t>(std::ceil(X1)));
        const std::int32_t yb = std::min(Height_, static_cast<std::int32_t>(std::ceil(Y1)));
        for (std::int32_t y = ya; y < yb; ++y)
            for (std::int32_t x = xa; x < xb; ++x) {
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (Shape(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)) ++inside;
                if (inside) Blend(x, y, Paint(x + 0.5, y + 0.5), inside / 16.0, Opacity);
            }
    }
    void Fill(double X0, double Y0, double X1, double Y1, const TShape& Shape, TRgb Colour,
              std::uint8_t Opacity = 255) {
        Fill(
            X0, Y0, X1, Y1, Shape, [Colour](double, double) { return Colour; }, Opacity);
    }

    // Shape anywhere on the canvas.
    void Draw(const TShape& Shape, const TPaint& Paint, std::uint8_t Opacity = 255) {
        Fill(0, 0, Width_, Height_, Shape, Paint, Opacity);
    }
    void Draw(const TShape& Shape, TRgb Colour, std::uint8_t Opacity = 255) {
        Fill(0, 0, Width_, Height_, Shape, Colour, Opacity);
    }

    // The whole canvas painted over, opaque.
    void Paint(const TPaint& Paint) {
        Fill(
            0, 0, Width_, Height_, [](double, double) { return true; }, Paint);
    }

private:
    std::int32_t Width_, Height_;
    std::vector<std::uint8_t> Rgb_, Alpha_;
};

// Shapes in canvas pixels.
// The radius is held to half the shorter side: a box too small for it is a stadium.
inline TShape RoundRect(double X, double Y, double W, double H, double Radius) {
    const double r = std::min({Radius, W / 2, H / 2});
    return [=](double px, double py) {
        if (px < X || py < Y || px > X + W || py > Y + H) return false;
        const double cx = std::clamp(px, X + r, X + W - r);
        const double cy = std::clamp(py, Y + r, Y + H - r);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    };
}
inline TShape Disc(double CX, double CY, double R) {
    return [=](double px, double py) { return (px - CX) * (px - CX) + (py - CY) * (py - CY) <= R * R; };
}
inline TShape Ellipse(double CX, double CY, double RX, double RY) {
    return [=](double px, double py) {
        const double dx = (px - CX) / RX, dy = (py - CY) / RY;
        return dx * dx + dy * dy <= 1;
    };
}
inline TShape Ring(double CX, double CY, double Inner, double Outer) {
    return [=](double px, double py) {
        const double d = (px - CX) * (px - CX) + (py - CY) * (py - CY);
        return d >= Inner * Inner && d <= Outer * Outer;
    };
}
// A convex or concave polygon by the even-odd rule.
struct TPoint {
    double X, Y;
};
inline TShape Polygon(std::vector<TPoint> Points) {
    return [Points = std::move(Points)](double px, double py) {
        bool inside = false;
        for (std::size_t i = 0, j = Points.size() - 1; i < Points.size(); j = i++) {
            const TPoint& a = Points[i];
            const TPoint& b = Points[j];
            if ((a.Y > py) != (b.Y > py) && px < (b.X - a.X) * (py - a.Y) / (b.Y - a.Y) + a.X)
                inside = !inside;
        }
        return inside;
    };
}
// A line of the given thickness from A to B, with round ends.
inline TShape Stroke(TPoint A, TPoint B, double Thickness) {
    return [=](double px, double py) {
        const double dx = B.X - A.X, dy = B.Y - A.Y;
        const double len = dx * dx + dy * dy;
        const double t = len > 0 ? std::clamp(((px - A.X) * dx + (py - A.Y) * dy) / len, 0.0, 1.0) : 0.0;
        const double qx = A.X + t * dx - px, qy = A.Y + t * dy - py;
        return qx * qx + qy * qy <= Thickness * Thickness / 4;
    };
}

// Paints from one colour at the top edge Y0 to another at Y1.
inline TPaint VerticalGradient(double Y0, double Y1, TRgb Top, TRgb Bottom) {
    return [=](double, double py) { return Mix(Top, Bottom, (py - Y0) / (Y1 - Y0)); };
}

}  // namespace zel::content
