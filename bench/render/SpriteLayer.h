#pragma once
// The sprite layer of the compositing benchmarks: an 800 x 600 picture mostly transparent, with
// opaque shapes, soft shadows and glows.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/ZelRandom.h"

namespace zel::bench {

constexpr int kLayerWidth = 800, kLayerHeight = 600;
constexpr std::size_t kLayerPixels = std::size_t{kLayerWidth} * kLayerHeight;

// A layer of sprites over a transparent frame, as the game composes it: discs and ellipses with
// anti-aliased rims two pixels wide, half-transparent drop shadows with soft edges, and glows whose
// alpha falls off from the centre. Colour bytes are noise.
struct TSpriteLayer {
    std::vector<std::uint8_t> Pixels, Alpha;  // 3 bytes per pixel; alpha repeated in all three
    std::string Label;

    TSpriteLayer() : Pixels(kLayerPixels * 3), Alpha(kLayerPixels * 3) {
        TRandSeedScope seed(2024);
        for (auto& b : Pixels) b = static_cast<std::uint8_t>(RandomBelow(256));
        std::vector<double> a(kLayerPixels, 0.0);
        const auto paint = [&](int x0, int y0, int x1, int y1, auto alphaAt) {
            for (int y = std::max(0, y0); y < std::min(kLayerHeight, y1); ++y)
                for (int x = std::max(0, x0); x < std::min(kLayerWidth, x1); ++x) {
                    double& p = a[static_cast<std::size_t>(y) * kLayerWidth + x];
                    p = std::max(p, alphaAt(x, y));
                }
        };
        for (int n = 0; n < 12; ++n) {  // shadows: alpha 110 inside, 3-pixel soft edge
            const int x = RandomInt(kLayerWidth), y = RandomInt(kLayerHeight), w = 40 + RandomInt(120),
                      h = 20 + RandomInt(60);
            paint(x, y, x + w, y + h, [&](int px, int py) {
                const double inside =
                    std::min({px - x + 1.0, x + w - px + 0.0, py - y + 1.0, y + h - py + 0.0});
                return 110.0 * std::clamp(inside / 3.0, 0.0, 1.0);
            });
        }
        for (int n = 0; n < 30; ++n) {  // opaque ellipses with a 2-pixel rim
            const double cx = RandomInt(kLayerWidth), cy = RandomInt(kLayerHeight);
            const double rx = 15 + RandomInt(75), ry = 15 + RandomInt(75);
            paint(static_cast<int>(cx - rx - 2), static_cast<int>(cy - ry - 2), static_cast<int>(cx + rx + 3),
                  static_cast<int>(cy + ry + 3), [&](int px, int py) {
                      const double r = std::hypot((px - cx) / rx, (py - cy) / ry);
                      return 255.0 * std::clamp((1.0 - r) * std::min(rx, ry) / 2.0, 0.0, 1.0);
                  });
        }
        for (int n = 0; n < 6; ++n) {  // glows
            const double cx = RandomInt(kLayerWidth), cy = RandomInt(kLayerHeight), R = 30 + RandomInt(40);
            paint(static_cast<int>(cx - R), static_cast<int>(cy - R), static_cast<int>(cx + R + 1),
                  static_cast<int>(cy + R + 1), [&](int px, int py) {
                      const double f = std::max(0.0, 1.0 - std::hypot(px - cx, py - cy) / R);
                      return 255.0 * f * f;
                  });
        }
        std::size_t zero = 0, opaque = 0;
        for (std::size_t i = 0; i < kLayerPixels; ++i) {
            const auto v = static_cast<std::uint8_t>(a[i]);
            std::memset(&Alpha[i * 3], v, 3);
            zero += v == 0;
            opaque += v == 255;
        }
        const auto share = [](std::size_t n) {
            return std::to_string((n * 100 + kLayerPixels / 2) / kLayerPixels);
        };
        Label = "sprites: " + share(zero) + "% alpha 0, " + share(opaque) + "% 255, " +
                share(kLayerPixels - zero - opaque) + "% between";
    }
};

inline const TSpriteLayer& Layer() {
    static const TSpriteLayer layer;
    return layer;
}

}  // namespace zel::bench
