#pragma once
// Test support for drawing operations: an engine with a captured log, small surfaces made and
// read pixel by pixel, and the warnings written so far.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"

namespace zel::testing {

using TRGB = std::array<std::uint8_t, 3>;

inline std::size_t PixelOffset(const TZelSurface& s, int x, int y) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(s.Width) + static_cast<std::size_t>(x)) *
           3;
}
inline TRGB PixelAt(const TZelSurface& s, int x, int y) {
    const std::size_t o = PixelOffset(s, x, y);
    return {s.Pixels[o], s.Pixels[o + 1], s.Pixels[o + 2]};
}
inline void SetPixel(TZelSurface& s, int x, int y, TRGB c) {
    const std::size_t o = PixelOffset(s, x, y);
    for (int k = 0; k < 3; ++k) s.Pixels[o + static_cast<std::size_t>(k)] = c[static_cast<std::size_t>(k)];
}
// The first alpha byte of a pixel.
inline std::uint8_t AlphaAt(const TZelSurface& s, int x, int y) { return (*s.Alpha)[PixelOffset(s, x, y)]; }
// All three alpha bytes of a pixel.
inline TRGB AlphaBytes(const TZelSurface& s, int x, int y) {
    const std::size_t o = PixelOffset(s, x, y);
    return {(*s.Alpha)[o], (*s.Alpha)[o + 1], (*s.Alpha)[o + 2]};
}
inline void SetAlpha(TZelSurface& s, int x, int y, std::uint8_t a) {
    const std::size_t o = PixelOffset(s, x, y);
    (*s.Alpha)[o] = (*s.Alpha)[o + 1] = (*s.Alpha)[o + 2] = a;
}

class PictureFixture : public ::testing::Test {
protected:
    CapturedLog log_;
    TZelSurfaceEngine engine_;

    // A w x h surface of one colour; with an alpha plane of alphaFill when withAlpha.
    TZelSurface& Make(const std::string& name, int w, int h, TRGB colour = {0, 0, 0}, bool withAlpha = true,
                      std::uint8_t alphaFill = 255) {
        engine_.CreateSurface(name, w, h, "", 0, withAlpha, alphaFill);
        TZelSurface& s = *engine_.FindSurface(name);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SetPixel(s, x, y, colour);
        return s;
    }
    TZelSurface& Get(const std::string& name) { return *engine_.FindSurface(name); }

    // The warnings logged so far, without their label.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        const std::string label = "Warning! ";
        for (const std::string& line : log_.Lines())
            if (line.rfind(label, 0) == 0) out.push_back(line.substr(label.size()));
        return out;
    }
};

}  // namespace zel::testing
