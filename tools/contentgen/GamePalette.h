#pragma once
// The boutique's palette and the shapes that several themes of the game's pictures share.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "tools/contentgen/PictureCanvas.h"

namespace zel::contentgen {

using content::Disc;
using content::Ellipse;
using content::Mix;
using content::Polygon;
using content::Ring;
using content::RoundRect;
using content::Stroke;
using content::TCanvas;
using content::TPoint;
using content::TRgb;
using content::VerticalGradient;

// The boutique's colours.
constexpr TRgb kPlum{92, 38, 96};
constexpr TRgb kDeepPlum{48, 18, 54};
constexpr TRgb kRose{229, 143, 176};
constexpr TRgb kBlush{246, 206, 220};
constexpr TRgb kCream{250, 241, 226};
constexpr TRgb kGold{217, 164, 65};
constexpr TRgb kPaleGold{245, 214, 140};
constexpr TRgb kInk{40, 24, 40};
constexpr TRgb kGrey{150, 140, 150};
constexpr TRgb kWhite{255, 255, 255};

// A five-pointed star about (CX, CY), its points R from the centre and its inner corners Inner * R.
inline content::TShape Star(double CX, double CY, double R, double Inner = 0.45) {
    std::vector<TPoint> points;
    for (int i = 0; i < 10; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 ? R * Inner : R;
        points.push_back({CX + r * std::cos(angle), CY + r * std::sin(angle)});
    }
    return Polygon(std::move(points));
}

// A number of the text that stays the same from run to run (FNV-1a): picks shades by name.
inline std::uint32_t TextNumber(const std::string& Text) {
    std::uint32_t h = 2166136261u;
    for (const char c : Text) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return h;
}

inline const auto kAll = [](double, double) { return true; };

// A rounded box with a rim of Rim colour, RimWidth pixels wide, around its inside.
inline TCanvas DrawRimmedBox(std::int32_t W, std::int32_t H, double Radius, TRgb Rim, double RimWidth,
                             const content::TPaint& Inside, std::uint8_t InsideOpacity = 255) {
    TCanvas c(W, H);
    c.Draw(RoundRect(0, 0, W, H, Radius), Rim);
    c.Draw(RoundRect(RimWidth, RimWidth, W - 2 * RimWidth, H - 2 * RimWidth, Radius - RimWidth), Inside,
           InsideOpacity);
    return c;
}
inline TCanvas DrawRimmedBox(std::int32_t W, std::int32_t H, double Radius, TRgb Rim, double RimWidth,
                             TRgb Inside, std::uint8_t InsideOpacity = 255) {
    return DrawRimmedBox(
        W, H, Radius, Rim, RimWidth, [Inside](double, double) { return Inside; }, InsideOpacity);
}

}  // namespace zel::contentgen
