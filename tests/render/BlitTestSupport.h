#pragma once
// Test support for the blits: small surfaces with chosen bytes on the surface fixture's engine.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "render/ZelSurfaceEngine.h"
#include "tests/render/SurfaceFixture.h"

namespace zel::testing {

using TRGB = std::array<std::uint8_t, 3>;

class BlitTest : public SurfaceFixture {
protected:
    // A w x h surface filled with one colour and, when alpha is 0 to 255, an alpha plane of it.
    TZelSurface& Make(const std::string& name, int w, int h, TRGB colour, int alpha = -1) {
        engine_->CreateSurface(name, w, h, "", 0, alpha >= 0,
                               static_cast<std::uint8_t>(alpha < 0 ? 0 : alpha));
        TZelSurface& s = *engine_->FindSurface(name);
        for (std::size_t i = 0; i < s.Pixels.size(); ++i) s.Pixels[i] = colour[i % 3];
        return s;
    }

    static TRGB PixelAt(const TZelSurface& s, int x, int y) {
        const std::size_t o = (static_cast<std::size_t>(y) * s.Width + x) * 3;
        return {s.Pixels[o], s.Pixels[o + 1], s.Pixels[o + 2]};
    }
    static void SetPixel(TZelSurface& s, int x, int y, TRGB c) {
        const std::size_t o = (static_cast<std::size_t>(y) * s.Width + x) * 3;
        for (int k = 0; k < 3; ++k) s.Pixels[o + k] = c[k];
    }
    // Sets all three alpha bytes of a pixel.
    static void SetAlpha(TZelSurface& s, int x, int y, TRGB a) {
        const std::size_t o = (static_cast<std::size_t>(y) * s.Width + x) * 3;
        for (int k = 0; k < 3; ++k) (*s.Alpha)[o + k] = a[k];
    }
};

}  // namespace zel::testing
