// Blits with arbitrary sizes, positions, source rectangles and blend arguments, read from the
// input. Nothing may read or write outside the planes (the sanitizers watch), and no blit may touch
// a destination pixel outside the place its clipping allows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "render/ZelBlits.h"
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
    double Real() {
        const std::uint8_t kind = Byte();
        if (kind >= 250) {
            const double special[] = {NAN, INFINITY, -INFINITY, 1e300, -1e300, -0.0};
            return special[kind - 250];
        }
        return (static_cast<double>(Int() % 40000) / 256.0) - 40.0;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TReader in(data, size);
    zel::TZelSurfaceEngine engine;
    const int ws = in.Byte() % 48, hs = in.Byte() % 48, wd = in.Byte() % 48, hd = in.Byte() % 48;
    const std::uint8_t flags = in.Byte();
    engine.CreateSurface("S", ws, hs, "", 0, (flags & 1) != 0, 0);
    engine.CreateSurface("D", wd, hd, "", 0, (flags & 2) != 0, 7);
    zel::TZelSurface& src = *engine.FindSurface("S");
    zel::TZelSurface& dest = *engine.FindSurface("D");
    for (std::size_t i = 0; i < src.Pixels.size(); ++i) src.Pixels[i] = static_cast<std::uint8_t>(i * 7 + 1);
    if (src.Alpha)
        for (std::size_t i = 0; i < src.Alpha->size(); ++i) (*src.Alpha)[i] = in.Byte();
    // The destination starts as 0 so that pixels written by a blit of non-zero bytes show.
    const zel::TPlane before = dest.Pixels;

    zel::TRect rect{in.Position(), in.Position(), in.Position(), in.Position()};
    const zel::TRect* srcRect = (flags & 4) ? &rect : nullptr;
    const std::int32_t x = in.Position(), y = in.Position();
    const std::uint8_t alpha = in.Byte();
    const std::uint8_t colorAlpha = (flags & 8) ? in.Byte() : 0;
    const std::uint32_t color = static_cast<std::uint32_t>(in.Int());
    switch (in.Byte() % 9) {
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
            return 0;
        case 5:
            engine.DrawBump("S", "S", "D", x, y, in.Position(), in.Position(), srcRect);
            break;
        case 6:
            engine.DrawReal("S", "D", in.Real(), in.Real(), alpha, color, colorAlpha, srcRect);
            return 0;
        case 7:
            engine.DrawRealAdd("S", "D", in.Real(), in.Real(), alpha, color, colorAlpha, srcRect);
            return 0;
        default:
            engine.Draw("S", "D", x, y, 255, 0, 0, srcRect);
            break;
    }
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
