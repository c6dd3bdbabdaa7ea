// Lines, rectangles, corner boxes, filters, rotation and zoom, shader and bump with arbitrary sizes,
// positions, rectangles, angles and zooms read from the input. Nothing may read or write outside the
// planes (the sanitizers watch); the positioned rotation writes only inside its output square, lines
// never write row 0 or column 0, rectangles only inside themselves, the shader filter gives the same
// bytes in plain and in vector code, and no work surface is left.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/FuzzSurfaces.h"
#include "render/ZelRotation.h"
#include "render/ZelSurfaceEngine.h"

namespace {

// Zooms from 0 to 8, sometimes the specials of Real.
double Zoom(TFuzzReader& in) {
    const std::uint8_t kind = in.Byte();
    return kind >= 240 ? in.Real() : in.Byte() / 32.0;
}

bool Changed(const zel::TPlane& a, const zel::TPlane& b, std::size_t o) {
    return std::memcmp(&a[o], &b[o], 3) != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzReader in(data, size);
    zel::TZelSurfaceEngine engine;
    const std::uint8_t flags = MakeFuzzSurfaces(engine, in, 40);
    zel::TZelSurface& src = *engine.FindSurface("S");
    zel::TZelSurface& dest = *engine.FindSurface("D");
    const int ws = src.Width, hs = src.Height, wd = dest.Width, hd = dest.Height;
    // The source's colours are read too: kernels, normals and light come from them.
    for (std::size_t i = 0; i < src.Pixels.size(); ++i) src.Pixels[i] = in.Byte();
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
            engine.RotoZoomSurface("S", "D", in.Real(), Zoom(in), smooth, copy);
            break;
        case 1: {
            const double angle = in.Real(), zoom = Zoom(in);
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
        case 5: {
            // The shader filter gives the same bytes in plain and in vector code.
            engine.CreateShaderOfSurface("S");
            engine.BlendPath = zel::TBlendPath::Plain;
            engine.DrawShader("S", "D", x, y, alpha, srcRect);
            const zel::TPlane plain = dest.Pixels;
            dest.Pixels = before;
            engine.BlendPath = zel::TBlendPath::Simd;
            engine.DrawShader("S", "D", x, y, alpha, srcRect);
            if (dest.Pixels != plain) std::abort();
            break;
        }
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
