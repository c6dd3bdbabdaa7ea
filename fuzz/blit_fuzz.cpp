// Blits with arbitrary sizes, positions, source rectangles and blend arguments, read from the
// input. Nothing may read or write outside the planes (the sanitizers watch), no blit may touch a
// destination pixel outside the place its clipping allows, and the fast arithmetic gives the same
// bytes in plain and in vector code.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/FuzzSurfaces.h"
#include "render/ZelBlits.h"
#include "render/ZelSurfaceEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzReader in(data, size);
    zel::TZelSurfaceEngine engine;
    const std::uint8_t flags = MakeFuzzSurfaces(engine, in, 48);
    zel::TZelSurface& src = *engine.FindSurface("S");
    zel::TZelSurface& dest = *engine.FindSurface("D");
    const int ws = src.Width, hs = src.Height, wd = dest.Width, hd = dest.Height;
    for (std::size_t i = 0; i < src.Pixels.size(); ++i) src.Pixels[i] = static_cast<std::uint8_t>(i * 7 + 1);
    // The destination starts as 0 so that pixels written by a blit of non-zero bytes show.
    const zel::TPlane before = dest.Pixels;

    zel::TRect rect{in.Position(), in.Position(), in.Position(), in.Position()};
    const zel::TRect* srcRect = (flags & 4) ? &rect : nullptr;
    const std::int32_t x = in.Position(), y = in.Position();
    const std::uint8_t alpha = in.Byte();
    const std::uint8_t colorAlpha = (flags & 8) ? in.Byte() : 0;
    const std::uint32_t color = static_cast<std::uint32_t>(in.Int());
    // Bit 4 of the flags turns SSE2 off, so that the source-alpha DrawReal runs in 8-byte groups too.
    if (flags & 16) engine.HasSSE2 = false;
    const std::uint8_t op = in.Byte() % 9;
    // Read in the order the blit takes its arguments, as the seeds were written.
    std::int32_t bumpX = 0, bumpY = 0;
    double rx = 0.0, ry = 0.0;
    if (op == 5) {
        bumpX = in.Position();
        bumpY = in.Position();
    } else if (op == 6 || op == 7) {
        rx = in.Real();
        ry = in.Real();
    }
    const auto blit = [&] {
        switch (op) {
            case 0:
                engine.Draw("S", "D", x, y, alpha, color, colorAlpha, srcRect);
                break;
            case 1:
                engine.DrawAdd("S", "D", x, y, alpha, color, colorAlpha, srcRect);
                break;
            case 2:
                engine.DrawFlat("S", "D", x, y, srcRect);
                break;
            case 3:
                engine.CopyAlphaChannel("S", "D", x, y, srcRect);
                break;
            case 4:
                engine.DrawFlatTile("S", "D", x, y);
                break;
            case 5:
                engine.DrawBump("S", "S", "D", x, y, bumpX, bumpY, srcRect);
                break;
            case 6:
                engine.DrawReal("S", "D", rx, ry, alpha, color, colorAlpha, srcRect);
                break;
            case 7:
                engine.DrawRealAdd("S", "D", rx, ry, alpha, color, colorAlpha, srcRect);
                break;
            default:
                engine.Draw("S", "D", x, y, 255, 0, 0, srcRect);
                break;
        }
    };
    const zel::TPlane beforeAlpha = dest.Alpha ? *dest.Alpha : zel::TPlane{};
    engine.BlendPath = zel::TBlendPath::Plain;
    blit();
    const zel::TPlane plain = dest.Pixels;
    const zel::TPlane plainAlpha = dest.Alpha ? *dest.Alpha : zel::TPlane{};
    dest.Pixels = before;
    if (dest.Alpha) *dest.Alpha = beforeAlpha;
    engine.BlendPath = zel::TBlendPath::Simd;
    blit();
    if (dest.Pixels != plain || (dest.Alpha && *dest.Alpha != plainAlpha)) std::abort();
    // Tiles and sub-pixel blits have no single clipped rectangle.
    if (op == 4 || op == 6 || op == 7) return 0;

    // The integer blits write only the clipped rectangle at the clipped position.
    const auto clip = zel::ClipBlit(ws, hs, wd, hd, x, y, srcRect);
    for (int py = 0; py < hd; ++py)
        for (int px = 0; px < wd; ++px) {
            const bool inside = clip && px >= clip->X && px < clip->X + (clip->R.Right - clip->R.Left) &&
                                py >= clip->Y && py < clip->Y + (clip->R.Bottom - clip->R.Top);
            const std::size_t o = (static_cast<std::size_t>(py) * wd + px) * 3;
            if (!inside && std::memcmp(&dest.Pixels[o], &before[o], 3) != 0) std::abort();
        }
    return 0;
}
