/*
 * Works on whole surfaces by name: it blurs an alpha plane, makes a grey copy and lays a coloured
 * glow around a picture's shape. Each engine method looks up source and destination, works on
 * temporary surfaces kept in the engine under fixed names, and then writes the destination; a
 * TTemporaries object removes the work surfaces when the method ends. DrawFrame joins the parts:
 * it blurs the shape through BlurAlphaChannel and turns the result into glow alpha with the
 * FrameRamp table. Planes hold three bytes per pixel, alpha included, and an alpha value is
 * written to all three.
 */
#include "render/ZelFilters.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ZelNumbers.h"
#include "render/ZelBlits.h"
#include "render/ZelSurfaceEngine.h"

namespace zel {

namespace {

// DrawFrame calls BlurAlphaChannel while its own two work surfaces are in use, so the frame names
// must differ from the blur names; otherwise the inner call would delete a surface that the outer
// one still reads.
const std::string kBlurSrc = "__TempForBlurSrc";
const std::string kBlurProc = "__TempForBlurProc";
const std::string kFrame = "__TempForBlurFrame";
const std::string kFrameFrom = "__TempForBlurFrameFrom";

// Deletes the named work surfaces when it goes out of scope, also when an error unwinds it.
class TTemporaries {
public:
    TTemporaries(TZelSurfaceEngine& engine, std::initializer_list<std::string> names)
        : engine_(engine), names_(names) {}
    ~TTemporaries() {
        for (const std::string& name : names_) engine_.DeleteSurface(name);
    }
    TTemporaries(const TTemporaries&) = delete;
    TTemporaries& operator=(const TTemporaries&) = delete;

private:
    TZelSurfaceEngine& engine_;
    std::vector<std::string> names_;
};

// One pass: every pixel's alpha becomes the mean (>> 2) of its four neighbours' in `from`, a
// neighbour beyond the edge replaced by the pixel itself.
void BlurPass(const TPlane& from, TPlane& to, std::int32_t w, std::int32_t h) {
    // The two planes must be distinct: written in place, the left and upper neighbours would
    // already be blurred when read. The pixel's own value counts only at an edge. Neighbours 255,
    // 0, 0 and 255 give 510 >> 2 = 127.
    const std::size_t row = static_cast<std::size_t>(w) * 3;
    for (std::int32_t y = 0; y < h; ++y) {
        const std::size_t line = static_cast<std::size_t>(y) * row;
        const std::size_t up = y > 0 ? line - row : line, down = y + 1 < h ? line + row : line;
        for (std::int32_t x = 0; x < w; ++x) {
            const std::size_t at = static_cast<std::size_t>(x) * 3;
            const std::size_t left = x > 0 ? at - 3 : at, right = x + 1 < w ? at + 3 : at;
            const auto v = static_cast<std::uint8_t>(
                (from[line + right] + from[line + left] + from[up + at] + from[down + at]) >> 2);
            to[line + at] = to[line + at + 1] = to[line + at + 2] = v;
        }
    }
}

}  // namespace

std::array<std::uint8_t, 256> FrameRamp(std::uint8_t Low, std::uint8_t Peak, std::uint8_t High,
                                        std::uint8_t MaxAlpha) {
    std::array<std::uint8_t, 256> ramp{};
    if (Peak < Low || High < Peak) return ramp;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the loop
    // when High is 255. Neither division can be by zero: u > Peak implies High > Peak, and the
    // rise is guarded. With Low 10, Peak 20, High 40 and MaxAlpha 200, both u = 15 and u = 30 give
    // 100.
    for (int u = Low; u <= High; ++u) {
        double v = MaxAlpha;
        if (u > Peak)
            v = MaxAlpha * (High - u) / static_cast<double>(High - Peak);
        else if (Peak > Low)
            v = (u - Low) * MaxAlpha / static_cast<double>(Peak - Low);
        ramp[static_cast<std::size_t>(u)] = static_cast<std::uint8_t>(RoundHalfEven(v));
    }
    return ramp;
}

void TZelSurfaceEngine::BlurAlphaChannel(const std::string& Src, const std::string& Dest,
                                         std::int32_t Iterations) {
    const auto pair = FindPair(*this, "BlurAlphaChannel", Src, Dest, "," + IntToStr(Iterations));
    if (!pair || Iterations <= 0 || !pair->Src->Alpha || !pair->Dest->Alpha) return;
    const TTemporaries temporaries(*this, {kBlurSrc, kBlurProc});
    CreateSurfaceAsCopy(kBlurSrc, Src);
    CreateSurfaceAsCopy(kBlurProc, Src);
    TZelSurface* from = FindSurface(kBlurSrc);
    TZelSurface* proc = FindSurface(kBlurProc);
    if (!from || !proc || !from->Alpha || !proc->Alpha) return;
    // The newest result is in proc after every pass, whatever the count. With two iterations, pass
    // 0 fills proc, the swap hands that plane to from, and pass 1 overwrites proc with the second
    // blur.
    for (std::int32_t pass = 0; pass < Iterations; ++pass) {
        // Every pass writes every byte of the work plane; the result of the last pass becomes the
        // input of the next.
        if (pass > 0) std::swap(*from->Alpha, *proc->Alpha);
        BlurPass(*from->Alpha, *proc->Alpha, from->Width, from->Height);
    }
    // The blurred alpha goes into Dest's alpha plane at (0, 0), as far as the two sizes overlap.
    CopyAlphaChannel(kBlurProc, Dest, 0, 0);
}

void TZelSurfaceEngine::BlackAndWhite(const std::string& Src, const std::string& Dest) {
    const auto pair = FindPair(*this, "BlackAndWhite", Src, Dest, "");
    if (!pair) return;
    const TTemporaries temporaries(*this, {kBlurSrc, kBlurProc});
    CreateSurfaceAsCopy(kBlurSrc, Src);
    CreateSurfaceAsCopy(kBlurProc, Src);
    TZelSurface* proc = FindSurface(kBlurProc);
    if (!proc) return;
    const TPlane& from = pair->Src->Pixels;
    // Both sizes are checked, so a shorter plane ends the loop early and an incomplete last pixel
    // stays as copied. The sum is formed as int, up to 765, and the division truncates: 10, 20 and
    // 31 give 61 / 3 = 20.
    for (std::size_t i = 0; i + 2 < proc->Pixels.size() && i + 2 < from.size(); i += 3) {
        const auto g = static_cast<std::uint8_t>((from[i] + from[i + 1] + from[i + 2]) / 3);
        proc->Pixels[i] = proc->Pixels[i + 1] = proc->Pixels[i + 2] = g;
    }
    DrawFlat(kBlurProc, Dest, 0, 0);
}

void TZelSurfaceEngine::DrawFrame(const std::string& Src, const std::string& Dest, std::uint32_t Color,
                                  std::uint8_t Radius, std::uint8_t Low, std::uint8_t Peak, std::uint8_t High,
                                  std::uint8_t MaxAlpha, bool KeepSource) {
    const auto pair = FindPair(*this, "DrawFrame", Src, Dest);
    if (!pair || Peak < Low || High < Peak || !pair->Src->Alpha || !pair->Dest->Alpha) return;
    // A blur pass carries alpha one pixel further, so after Radius passes the outermost ring of
    // the enlarged picture is still 0 and the glow is not cut off. A picture 100 wide with Radius
    // 3 gets a margin of 4 and a work width of 108.
    const std::int32_t margin = Radius + 1;
    const std::int64_t wide = std::int64_t{pair->Src->Width} + 2 * margin,
                       high = std::int64_t{pair->Src->Height} + 2 * margin;
    if (wide > std::numeric_limits<std::int32_t>::max() || high > std::numeric_limits<std::int32_t>::max())
        return;
    const auto wf = static_cast<std::int32_t>(wide), hf = static_cast<std::int32_t>(high);
    const TTemporaries temporaries(*this, {kFrame, kFrameFrom});
    CreateSurface(kFrame, wf, hf, "", 0, true, 0);
    CreateSurface(kFrameFrom, wf, hf, "", 0, true, 0);
    // The picture's shape with a margin of Radius + 1 on every side, blurred Radius times.
    CopyAlphaChannel(Src, kFrameFrom, margin, margin);
    // BlurAlphaChannel returns at once for 0 iterations and would leave kFrame at its fill of 0,
    // so Radius 0 copies the shape directly. kFrameFrom keeps the unblurred shape for KeepSource.
    if (Radius > 0)
        BlurAlphaChannel(kFrameFrom, kFrame, Radius);
    else
        CopyAlphaChannel(kFrameFrom, kFrame, 0, 0);
    const TZelSurface* frame = FindSurface(kFrame);
    const TZelSurface* shape = FindSurface(kFrameFrom);
    // The loop below indexes both alpha planes with one offset computed from the frame's width, so
    // both surfaces must have exactly the requested size.
    const auto ready = [&](const TZelSurface* s) {
        return s && s->Alpha && s->Width == wf && s->Height == hf;
    };
    if (!ready(frame) || !ready(shape)) return;
    const std::array<std::uint8_t, 256> ramp = FrameRamp(Low, Peak, High, MaxAlpha);
    TZelSurface& d = *pair->Dest;
    // The lowest byte of Color becomes the first byte of the pixel: 0x332211 is stored as 0x11,
    // 0x22, 0x33.
    const std::uint8_t colour[3] = {static_cast<std::uint8_t>(Color), static_cast<std::uint8_t>(Color >> 8),
                                    static_cast<std::uint8_t>(Color >> 16)};
    const std::int32_t w = std::min(d.Width, frame->Width), h = std::min(d.Height, frame->Height);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const std::size_t f = (static_cast<std::size_t>(y) * frame->Width + x) * 3;
            const std::size_t o = (static_cast<std::size_t>(y) * d.Width + x) * 3;
            std::uint8_t v = ramp[(*frame->Alpha)[f]];
            // Deep inside a solid picture the blurred alpha stays 255, which the ramp maps to 0
            // when High is lower. Taking the larger value keeps the picture's own alpha there.
            if (KeepSource) v = std::max(v, (*shape->Alpha)[f]);
            for (int k = 0; k < 3; ++k) {
                (*d.Alpha)[o + k] = v;
                d.Pixels[o + k] = colour[k];
            }
        }
    // The picture is drawn last because the loop has overwritten the colours of the whole overlap,
    // and at the margin so that it lies on its own shape.
    if (KeepSource) Draw(Src, Dest, margin, margin, 255, 0, 0);
}

}  // namespace zel
