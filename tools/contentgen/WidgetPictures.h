#pragma once
// The widget pictures of our interface content: framed rectangles with a mark, drawn from fixed
// numbers so that the same bytes come out on every run. The content generator and the interface
// tests draw from this one list.
#include <cstdint>
#include <vector>

#include "render/ZelRgbPicture.h"

namespace zel::content {

struct TRgb {
    std::uint8_t R = 0, G = 0, B = 0;
};

// What a picture shows inside its frame.
enum class TMark { None, Cross, Dot, Stripes };

struct TPictureSpec {
    const char* Name;
    std::int32_t Width, Height;
    TRgb Fill, Border;
    TMark Mark = TMark::None;
    TRgb MarkColour{};
};

// A filled rectangle with a one-pixel frame and its mark.
inline TRgbPicture DrawSpec(const TPictureSpec& Spec) {
    TRgbPicture picture;
    picture.Width = Spec.Width;
    picture.Height = Spec.Height;
    const std::int32_t w = Spec.Width, h = Spec.Height;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            TRgb c = Spec.Fill;
            const bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const std::int32_t dx = 2 * x - (w - 1), dy = 2 * y - (h - 1);
            bool mark = false;
            switch (Spec.Mark) {
                case TMark::None:
                    break;
                case TMark::Cross:
                    mark = x > 2 && x < w - 3 && ((x == y || x + y == w - 1));
                    break;
                case TMark::Dot:
                    mark = dx * dx + dy * dy <= (w / 2) * (w / 2);
                    break;
                case TMark::Stripes:
                    mark = (x / 3) % 2 == 0;
                    break;
            }
            if (mark) c = Spec.MarkColour;
            if (frame) c = Spec.Border;
            picture.Rgb.insert(picture.Rgb.end(), {c.R, c.G, c.B});
        }
    return picture;
}

// The pictures every widget family uses: the button's four states, check and radio boxes, the
// progress background with its bar and step, and the dialog's corner box.
inline const std::vector<TPictureSpec>& WidgetPictures() {
    static const std::vector<TPictureSpec> specs{
        {"back", 600, 400, {40, 40, 60}, {90, 90, 120}},
        {"button_normal", 120, 30, {60, 90, 160}, {200, 200, 220}},
        {"button_hover", 120, 30, {80, 120, 200}, {255, 255, 255}},
        {"button_down", 120, 30, {30, 50, 110}, {160, 160, 180}},
        {"button_disabled", 120, 30, {90, 90, 90}, {130, 130, 130}},
        {"check_off", 16, 16, {230, 230, 230}, {20, 20, 20}},
        {"check_on", 16, 16, {230, 230, 230}, {20, 20, 20}, TMark::Cross, {200, 0, 0}},
        {"radio_off", 16, 16, {200, 220, 200}, {20, 60, 20}},
        {"radio_on", 16, 16, {200, 220, 200}, {20, 60, 20}, TMark::Dot, {0, 120, 0}},
        {"bar_back", 204, 20, {20, 20, 20}, {180, 180, 180}},
        {"bar_fill", 200, 16, {0, 150, 220}, {0, 100, 160}, TMark::Stripes, {0, 180, 250}},
        {"bar_step", 10, 16, {230, 160, 0}, {120, 80, 0}},
        // Larger than any box: the box is put together from its corners.
        {"dialog_box", 400, 240, {240, 230, 200}, {120, 80, 40}},
    };
    return specs;
}

}  // namespace zel::content
