// Compositing of whole 800 x 600 frames: our blits beside the floor (memcpy of one 24-bit frame),
// pixman's OVER of x8r8g8b8 through an a8 mask onto x8r8g8b8 and SDL2's blending blitter, all on the
// same pictures. Every row reports its time per frame and its ratio to the floor, measured paired
// with the floor in the same run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "core/ZelRandom.h"
#include "render/ZelSurfaceEngine.h"

#ifdef ZEL_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace zel {
namespace {

constexpr int kW = 800, kH = 600;
constexpr std::size_t kFrameBytes = std::size_t{kW} * kH * 3;

// The argument of every row: which alpha the picture has, or none for rows that read no alpha.
enum TAlphaKind { kMix = 0, kRandom = 1, kNoAlpha = 2 };

// Colour and alpha bytes of one picture, three bytes per pixel, alpha repeated in all three.
struct TPicture {
    std::vector<std::uint8_t> Pixels, Alpha;
};

// Mostly transparent and opaque, with soft edges: discs of random size and place whose alpha falls
// from 255 to 0 over five pixels at their rim, as the sprites of a frame have: about half the
// pixels transparent, nearly half opaque, a few per cent in between.
std::vector<std::uint8_t> MixedAlpha() {
    std::vector<std::uint8_t> a(std::size_t{kW} * kH, 0);
    for (int n = 0; n < 40; ++n) {
        const int cx = RandomInt(kW), cy = RandomInt(kH), r = 15 + RandomInt(70);
        for (int y = std::max(0, cy - r - 5); y < std::min(kH, cy + r + 5); ++y)
            for (int x = std::max(0, cx - r - 5); x < std::min(kW, cx + r + 5); ++x) {
                const double edge = (r - std::hypot(x - cx, y - cy)) * 51.0;
                const int v = static_cast<int>(std::clamp(edge, 0.0, 255.0));
                std::uint8_t& p = a[static_cast<std::size_t>(y) * kW + x];
                p = static_cast<std::uint8_t>(std::max<int>(p, v));
            }
    }
    return a;
}

TPicture MakePicture(TAlphaKind kind) {
    TRandSeedScope seed(kind == kMix ? 1234u : 4321u);
    TPicture pic;
    pic.Pixels.resize(kFrameBytes);
    for (auto& b : pic.Pixels) b = static_cast<std::uint8_t>(RandomBelow(256));
    std::vector<std::uint8_t> a(std::size_t{kW} * kH);
    if (kind == kMix)
        a = MixedAlpha();
    else
        for (auto& v : a) v = static_cast<std::uint8_t>(RandomBelow(256));
    pic.Alpha.resize(kFrameBytes);
    for (std::size_t i = 0; i < a.size(); ++i) std::memset(&pic.Alpha[i * 3], a[i], 3);
    return pic;
}

const TPicture& Picture(int kind) {
    static const TPicture pictures[2] = {MakePicture(kMix), MakePicture(kRandom)};
    return pictures[kind];
}

// "alpha mix" with the shares of transparent, opaque and other pixels.
std::string MixLabel() {
    static const std::string label = [] {
        const std::vector<std::uint8_t>& a = Picture(kMix).Alpha;
        std::size_t zero = 0, opaque = 0;
        for (std::size_t i = 0; i < a.size(); i += 3) {
            zero += a[i] == 0;
            opaque += a[i] == 255;
        }
        const auto share = [&](std::size_t n) { return std::to_string((n * 300 + a.size() / 2) / a.size()); };
        return "alpha mix " + share(zero) + "% 0, " + share(opaque) + "% 255, " +
               share(a.size() / 3 - zero - opaque) + "% between";
    }();
    return label;
}

// Runs body paired with the floor (memcpy of one 24-bit frame) and reports our time per frame and
// the ratio to the floor: the median of paired repetitions, with its lowest and highest value.
template <class Body>
void Frames(benchmark::State& state, Body body) {
    std::vector<std::uint8_t> from(Picture(kRandom).Pixels), to(kFrameBytes);
    const auto floor = [&] { std::memcpy(to.data(), from.data(), kFrameBytes); };
    for (auto _ : state) {
        const bench::TPairedRatio r = bench::PairedRatio(body, floor);
        state.counters["ms/frame"] = r.OursSeconds * 1e3;
        state.counters["ms_floor"] = r.TheirsSeconds * 1e3;
        state.counters["x_floor"] = r.Median;
        state.counters["x_floor_lo"] = r.Low;
        state.counters["x_floor_hi"] = r.High;
        state.SetIterationTime(r.OursSeconds);
    }
    if (state.range(0) == kMix) state.SetLabel(MixLabel());
    if (state.range(0) == kRandom) state.SetLabel("random alpha");
}

// An engine holding the picture as "Src" and a frame as "MemorySurface".
struct TScene {
    std::unique_ptr<TZelSurfaceEngine> Engine = std::make_unique<TZelSurfaceEngine>();
    explicit TScene(int kind) {
        const TPicture& pic = Picture(kind);
        Engine->CreateSurface("Src", kW, kH, "", 0, true, 0);
        TZelSurface& src = *Engine->FindSurface("Src");
        src.Pixels = pic.Pixels;
        src.Alpha = pic.Alpha;
        Engine->CreateSurface("MemorySurface", kW, kH, "", 0, true, 255);
        Engine->FindSurface("MemorySurface")->Pixels = Picture(kRandom).Pixels;
    }
};

void BM_Floor_Memcpy24(benchmark::State& state) {
    std::vector<std::uint8_t> a(Picture(kRandom).Pixels), b(kFrameBytes);
    Frames(state, [&] { std::memcpy(b.data(), a.data(), kFrameBytes); });
}

void BM_Draw_SourceAlpha(benchmark::State& state) {
    TScene s(static_cast<int>(state.range(0)));
    Frames(state, [&] { s.Engine->Draw("Src", "MemorySurface", 0, 0, 255, 0, 0); });
}

void BM_Draw_GlobalAlpha(benchmark::State& state) {
    TScene s(static_cast<int>(state.range(0)));
    Frames(state, [&] { s.Engine->Draw("Src", "MemorySurface", 0, 0, 160, 0, 0); });
}

void BM_Draw_Tint(benchmark::State& state) {
    TScene s(static_cast<int>(state.range(0)));
    Frames(state, [&] { s.Engine->Draw("Src", "MemorySurface", 0, 0, 255, 0x2080FF, 100); });
}

void BM_DrawAdd(benchmark::State& state) {
    TScene s(static_cast<int>(state.range(0)));
    Frames(state, [&] { s.Engine->DrawAdd("Src", "MemorySurface", 0, 0, 255, 0, 0); });
}

void BM_DrawReal(benchmark::State& state) {
    TScene s(static_cast<int>(state.range(0)));
    Frames(state, [&] { s.Engine->DrawReal("Src", "MemorySurface", 0.5, 0.5, 255, 0, 0); });
}

void BM_DrawFlat(benchmark::State& state) {
    TScene s(kMix);
    Frames(state, [&] { s.Engine->DrawFlat("Src", "MemorySurface", 0, 0); });
}

// The picture as 32-bit words 0xXXRRGGBB and its alpha as one byte per pixel.
std::vector<std::uint32_t> Words(const TPicture& pic, bool withAlpha) {
    std::vector<std::uint32_t> w(std::size_t{kW} * kH);
    for (std::size_t i = 0; i < w.size(); ++i) {
        const std::uint8_t* p = &pic.Pixels[i * 3];
        const std::uint32_t a = withAlpha ? pic.Alpha[i * 3] : 0xFF;
        w[i] = (a << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    return w;
}

#ifdef ZEL_HAVE_PIXMAN
void BM_Pixman_OverX888MaskA8(benchmark::State& state) {
    const TPicture& pic = Picture(static_cast<int>(state.range(0)));
    std::vector<std::uint32_t> src = Words(pic, false), dst = Words(Picture(kRandom), false);
    std::vector<std::uint8_t> mask(std::size_t{kW} * kH);
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = pic.Alpha[i * 3];
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, src.data(), kW * 4);
    pixman_image_t* m =
        pixman_image_create_bits(PIXMAN_a8, kW, kH, reinterpret_cast<std::uint32_t*>(mask.data()), kW);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, dst.data(), kW * 4);
    Frames(state, [&] { pixman_image_composite32(PIXMAN_OP_OVER, s, m, d, 0, 0, 0, 0, 0, 0, kW, kH); });
    pixman_image_unref(s);
    pixman_image_unref(m);
    pixman_image_unref(d);
}
#endif

void BM_SDL_BlitSurfaceBlend(benchmark::State& state) {
    const TPicture& pic = Picture(static_cast<int>(state.range(0)));
    std::vector<std::uint32_t> src = Words(pic, true), dst = Words(Picture(kRandom), false);
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(src.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* d =
        SDL_CreateRGBSurfaceWithFormatFrom(dst.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_RGB888);
    if (!s || !d) {
        state.SkipWithError(SDL_GetError());
    } else {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        Frames(state, [&] { SDL_BlitSurface(s, nullptr, d, nullptr); });
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
}

void BothAlphas(benchmark::internal::Benchmark* b) {
    b->Arg(kMix)->Arg(kRandom)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Floor_Memcpy24)->Arg(kNoAlpha)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw_SourceAlpha)->Apply(BothAlphas);
BENCHMARK(BM_Draw_GlobalAlpha)->Apply(BothAlphas);
BENCHMARK(BM_Draw_Tint)->Apply(BothAlphas);
BENCHMARK(BM_DrawAdd)->Apply(BothAlphas);
BENCHMARK(BM_DrawReal)->Apply(BothAlphas);
BENCHMARK(BM_DrawFlat)->Arg(kNoAlpha)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
#ifdef ZEL_HAVE_PIXMAN
BENCHMARK(BM_Pixman_OverX888MaskA8)->Apply(BothAlphas);
#endif
BENCHMARK(BM_SDL_BlitSurfaceBlend)->Apply(BothAlphas);

}  // namespace
}  // namespace zel
