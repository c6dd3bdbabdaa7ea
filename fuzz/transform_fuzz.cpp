// Lines, rectangles, corner boxes, filters, rotation and zoom, shader and bump with arbitrary sizes,
// positions, rectangles, angles and zooms read from the input. Nothing may read or write outside the
// planes (the sanitizers watch); the positioned rotation writes only inside its output square, lines
// never write row 0 or column 0, rectangles only inside themselves, and no work surface is left.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "render/ZelRotation.h"
#include "render/ZelSurfaceEngine.h"

namespace {

class TReader {
public:
    TReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int32_t Int() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{Byte()} << (8 * i);
        return static_cast<std::int32_t>(v);
    }
    // Mostly small positions around the pictures, sometimes any 32-bit value.
    std::int32_t Position() {
        const std::uint8_t kind = Byte();
        return kind < 224 ? static_cast<std::int32_t>(Byte()) - 64 : Int();
    }
    // Mostly moderate values, sometimes huge or not finite.
    double Real() {
        const std::uint8_t kind = Byte();
        if (kind >= 248) {
            const double special[] = {NAN, INFINITY, -INFINITY, 1e300, -1e300, -0.0, 1e15, -1e15};
            return special[kind - 248];
        }
        return (static_cast<double>(Int() % 40000) / 256.0) - 40.0;
    }
    // Zooms from 0 to 8, sometimes the specials of Real.
    double Zoom() {
        const std::uint8_t kind = Byte();
        return kind >= 240 ? Real() : Byte() / 32.0;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

bool Changed(const zel::TPlane& a, const zel::TPlane& b, std::size_t o) {
    return std::memcmp(&a[o], &b[o], 3) != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TReader in(data, size);
    zel::TZelSurfaceEngine engine;
    const int ws = in.Byte() % 40, hs = in.Byte() % 40, wd = in.Byte() % 40, hd = in.Byte() % 40;
    const std::uint8_t flags = in.Byte();
    engine.CreateSurface("S", ws, hs, "", 0, (flags & 1) != 0, 0);
    engine.CreateSurface("D", wd, hd, "", 0, (flags & 2) != 0, 7);
    zel::TZelSurface& src = *engine.FindSurface("S");
    zel::TZelSurface& dest = *engine.FindSurface("D");
    for (std::size_t i = 0; i < src.Pixels.size(); ++i) src.Pixels[i] = in.Byte();
    if (src.Alpha)
        for (std::size_t i = 0; i < src.Alpha->size(); ++i) (*src.Alpha)[i] = in.Byte();
    const zel::TPlane before = dest.Pixels;

    zel::TRect rect{in.Position(), in.Position(), in.Position(), in.Position()};
    const zel::TRect* srcRect = (flags & 4) ? &rect : nullptr;
    const std::int32_t x = in.Position(), y = in.Position();
    const std::uint8_t alpha = in.Byte();
    const std::uint32_t color = static_cast<std::uint32_t>(in.Int());
    const bool smooth = (flags & 8) != 0, copy = (flags & 16) != 0, center = (flags & 32) != 0;
    const auto each = [&](auto outside) {
        for (int py = 0; py < hd; ++py)
            for (int px = 0; px < wd; ++px)
                if (outside(px, py) &&
                    Changed(dest.Pixels, before, (static_cast<std::size_t>(py) * wd + px) * 3))
                    std::abort();
    };
    switch (in.Byte() % 10) {
        case 0:
            engine.RotoZoomSurface("S", "D", in.Real(), in.Zoom(), smooth, copy);
            break;
        case 1: {
            const double angle = in.Real(), zoom = in.Zoom();
            engine.RotoZoomSurfacePos("S", "D", x, y, angle, zoom, srcRect, smooth, copy, center);
            const zel::TRect r = srcRect ? rect : zel::TRect{0, 0, ws, hs};
            const auto sq = zel::RotoZoomPosSquare(ws, hs, x, y, zoom, r, center);
            each([&](int px, int py) {
                return !sq || px < sq->X || py < sq->Y || px >= sq->X + sq->Side || py >= sq->Y + sq->Side;
            });
            break;
        }
        case 2:
        case 3: {
            const double x1 = in.Real(), y1 = in.Real(), x2 = in.Real(), y2 = in.Real();
            if (in.Byte() & 1)
                engine.DrawLine("D", alpha, x1, y1, x2, y2, color);
            else
                engine.DrawLineAdd("D", alpha, x1, y1, x2, y2, color);
            each([](int px, int py) { return px == 0 || py == 0; });
            break;
        }
        case 4:
            engine.DrawRectangle("D", &rect, color, alpha);
            each([&](int px, int py) {
                return px < rect.Left || py < rect.Top || px >= rect.Right || py >= rect.Bottom;
            });
            break;
        case 5:
            engine.CreateShaderOfSurface("S");
            engine.DrawShader("S", "D", x, y, alpha, srcRect);
            break;
        case 6:
            engine.ConvertSurfaceToNormalMap("S");
            engine.DrawBump("S", "S", "D", x, y, in.Position(), in.Position(), srcRect);
            engine.DrawBumpFlat("S", "S", "D", x, y, in.Position(), in.Position(), srcRect);
            break;
        case 7: {
            const zel::TPlane pixels = src.Pixels;
            engine.FlipHorizontal("S");
            engine.FlipHorizontal("S");
            if (src.Pixels != pixels) std::abort();
            break;
        }
        case 8:
            engine.DrawCorners("S", "D", x, y, in.Position(), in.Position(), alpha, color, in.Byte());
            break;
        default:
            engine.BlurAlphaChannel("S", "D", in.Byte() % 8);
            engine.BlackAndWhite("S", "D");
            engine.DrawFrame("S", "D", color, in.Byte() % 8, in.Byte(), in.Byte(), in.Byte(), in.Byte(),
                             (flags & 64) != 0);
            for (const char* name :
                 {"__TempForBlurSrc", "__TempForBlurProc", "__TempForBlurFrame", "__TempForBlurFrameFrom"})
                if (engine.GetSurfaceIndex(name) >= 0) std::abort();
            break;
    }
    return 0;
}
