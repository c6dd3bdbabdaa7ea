#pragma once
// Test support: a drawing interface that keeps every picture drawn, with its place, alpha, tint
// and source part, for the drawing routines whose order and places a test checks.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/render/FakeGraphic.h"

namespace zel::testing {

struct TDrawnPicture {
    std::string Picture;
    TPoint At;
    std::uint8_t Alpha = 0;
    std::uint32_t Color = 0;
    std::uint8_t Strength = 0;
    bool Part = false;
    TRect Rect{};
};

class TPictureRecorder : public TNullGraphic {
public:
    void Draw(const std::string& Picture, std::int32_t X, std::int32_t Y, const std::string&,
              std::uint8_t Alpha, const TRect* SrcRect, std::uint32_t Color,
              std::uint8_t ColorAlpha) override {
        Pictures.push_back(
            {Picture, {X, Y}, Alpha, Color, ColorAlpha, SrcRect != nullptr, SrcRect ? *SrcRect : TRect{}});
    }
    std::vector<TDrawnPicture> Pictures;
};

}  // namespace zel::testing
