// The processor's blend loops on 800 x 600 frames: each loop in each kind of code (plain, SSE2,
// AVX2), and the goals of the frame loop, each as a ratio measured in the same run (the median of
// paired repetitions, with its lowest and highest value as _lo and _hi):
//  - source-alpha Draw within 2.5 times memcpy of one 24-bit frame in every repetition
//    (Goal_SourceAlphaDraw x_memcpy_hi; each repetition the ratio of the medians of single calls),
//    and at least twice as fast as pixman's OVER of x8r8g8b8 through an a8 mask onto x8r8g8b8 on
//    the same pictures (pixman_over_ours >= 2);
//  - the presentation's conversion of the frame to 32 and to 16 bits at least as fast as
//    SDL_ConvertPixels (Goal_Present32 and Goal_Present16, sdl_over_ours >= 1).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "bench/render/SpriteLayer.h"
#include "core/ZelRandom.h"
#include "render/ZelDirectDraw.h"
#include "render/ZelFastBlend.h"
#include "render/ZelSurfaceEngine.h"

#ifdef ZEL_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace zel {
namespace {

using bench::Layer;
using bench::TSpriteLayer;

constexpr int kWidth = 800, kHeight = 600;
constexpr std::size_t kPixels = std::size_t{kWidth} * kHeight;

std::vector<std::uint8_t> NoiseFrame(std::size_t bytes) {
    TRandSeedScope seed(77);
    std::vector<std::uint8_t> f(bytes);
    for (auto& b : f) b = static_cast<std::uint8_t>(RandomBelow(256));
    return f;
}

template <class Body>
void Loop(benchmark::State& state, Body body) {
    for (auto _ : state) {
        body();
        benchmark::ClobberMemory();
    }
}

// ---- each loop in each kind of code ----

const char* CodeName(TFastCode c) {
    return c == TFastCode::Plain ? "plain" : c == TFastCode::SSE2 ? "SSE2" : "AVX2";
}

struct TLoopCase {
    const char* Name;
    TBlendMode Mode;
    bool Add;
    bool Real;
    std::size_t Group;  // bytes per group of the sub-pixel loops
    TBlendArgs Args;
};

const TLoopCase kLoops[] = {
    {"Draw_SourceAlpha", TBlendMode::SourceAlpha, false, false, 8, MakeBlendArgs(255, 0, 0)},
    {"Draw_GlobalAlpha", TBlendMode::GlobalAlpha, false, false, 8, MakeBlendArgs(160, 0, 0)},
    {"Draw_Tint", TBlendMode::Tinted, false, false, 8, MakeBlendArgs(255, 0x2080FF, 100)},
    {"DrawAdd_SourceAlpha", TBlendMode::SourceAlpha, true, false, 8, MakeBlendArgs(255, 0, 0)},
    {"DrawReal_SourceAlpha_SSE2groups", TBlendMode::SourceAlpha, false, true, 16, MakeBlendArgs(255, 0, 0)},
    {"DrawReal_Tint", TBlendMode::Tinted, false, true, 8, MakeBlendArgs(200, 0x2080FF, 100)},
    {"DrawRealAdd_Tint", TBlendMode::Tinted, true, true, 8, MakeBlendArgs(200, 0x2080FF, 100)},
};

// One loop over the whole sprite layer in one kind of code.
void FastLoop(benchmark::State& state, const TLoopCase& c, TFastCode code) {
    const TSpriteLayer& layer = Layer();
    std::vector<std::uint8_t> dest = NoiseFrame(kPixels * 3);
    TBlitRows rows;
    rows.Src = layer.Pixels.data();
    rows.SrcAlpha = layer.Alpha.data();
    rows.Dest = dest.data();
    rows.Width = c.Real ? kWidth - 1 : kWidth;
    rows.Height = c.Real ? kHeight - 1 : kHeight;
    rows.SrcStride = rows.DestStride = std::size_t{kWidth} * 3;
    const TRealWeights w = MakeRealWeights(0.5, 0.25);
    Loop(state, [&] {
        if (c.Real)
            FastBlendRealRows(code, c.Group, c.Mode, c.Add, rows, w, c.Args);
        else
            FastBlendRows(code, c.Mode, c.Add, rows, c.Args);
    });
    state.SetLabel(layer.Label);
}

// BM_FastLoop/<blend>/<code>, for the kinds of code this processor runs.
const bool kLoopsRegistered = [] {
    for (const TLoopCase& c : kLoops)
        for (const TFastCode code : {TFastCode::Plain, TFastCode::SSE2, TFastCode::AVX2})
            if (FastKernels(code))
                benchmark::RegisterBenchmark(
                    (std::string("BM_FastLoop/") + c.Name + "/" + CodeName(code)).c_str(), FastLoop, c, code)
                    ->Unit(benchmark::kMillisecond);
    return true;
}();

// The shader filter over a 256 x 256 square of the frame: its own plain loop (0) and the vector
// row (1).
void BM_ShaderFilter(benchmark::State& state) {
    TZelSurfaceEngine engine;
    engine.HasMMX = true;
    engine.BlendPath = state.range(0) ? TBlendPath::Simd : TBlendPath::Plain;
    engine.CreateSurface("Shade", 256, 256, "", 0, true, 255);
    engine.FindSurface("Shade")->Pixels = NoiseFrame(256 * 256 * 3);
    engine.CreateShaderOfSurface("Shade");
    engine.CreateSurface("MemorySurface", kWidth, kHeight, "", 0, true, 255);
    engine.FindSurface("MemorySurface")->Pixels = NoiseFrame(kPixels * 3);
    Loop(state, [&] { engine.DrawShader("Shade", "MemorySurface", 300, 200, 255); });
    state.SetLabel(state.range(0) ? "vector row" : "plain loop");
}
BENCHMARK(BM_ShaderFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- the goals ----

void BM_Goal_SourceAlphaDraw(benchmark::State& state) {
    const TSpriteLayer& layer = Layer();
    TZelSurfaceEngine engine;
    engine.CreateSurface("Sprites", kWidth, kHeight, "", 0, true, 0);
    engine.FindSurface("Sprites")->Pixels = layer.Pixels;
    engine.FindSurface("Sprites")->Alpha = layer.Alpha;
    engine.CreateSurface("MemorySurface", kWidth, kHeight, "", 0, true, 255);
    engine.FindSurface("MemorySurface")->Pixels = NoiseFrame(kPixels * 3);
    const auto draw = [&] { engine.Draw("Sprites", "MemorySurface", 0, 0, 255, 0, 0); };
    std::vector<std::uint8_t> from = NoiseFrame(kPixels * 3), to(kPixels * 3);
    const auto copy = [&] { std::memcpy(to.data(), from.data(), from.size()); };
#ifdef ZEL_HAVE_PIXMAN
    // The same pictures as 32-bit words and an 8-bit mask.
    std::vector<std::uint32_t> src(kPixels), dst(kPixels);
    std::vector<std::uint8_t> mask(kPixels);
    const std::vector<std::uint8_t>& under = engine.FindSurface("MemorySurface")->Pixels;
    for (std::size_t i = 0; i < kPixels; ++i) {
        const std::uint8_t* p = &layer.Pixels[i * 3];
        const std::uint8_t* q = &under[i * 3];
        src[i] = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        dst[i] = (std::uint32_t{q[0]} << 16) | (std::uint32_t{q[1]} << 8) | q[2];
        mask[i] = layer.Alpha[i * 3];
    }
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, src.data(), kWidth * 4);
    pixman_image_t* m = pixman_image_create_bits(PIXMAN_a8, kWidth, kHeight,
                                                 reinterpret_cast<std::uint32_t*>(mask.data()), kWidth);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, dst.data(), kWidth * 4);
    const auto pixman = [&] {
        pixman_image_composite32(PIXMAN_OP_OVER, s, m, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    };
#endif
    for (auto _ : state) {
        // A frame's Draw takes a tenth of a millisecond: calls are timed one by one (InterleavedRatio),
        // so that a repetition's ratio does not take in the time the thread was stopped.
        bench::Report(state, "x_memcpy", "memcpy", bench::InterleavedRatio(draw, copy));
#ifdef ZEL_HAVE_PIXMAN
        const bench::TPairedRatio r = bench::PairedRatio(pixman, draw);
        state.counters["pixman_over_ours"] = r.Median;
        state.counters["pixman_over_ours_lo"] = r.Low;
        state.counters["pixman_over_ours_hi"] = r.High;
        state.counters["ms_pixman"] = r.OursSeconds * 1e3;
#endif
    }
#ifdef ZEL_HAVE_PIXMAN
    pixman_image_unref(s);
    pixman_image_unref(m);
    pixman_image_unref(d);
#endif
    state.SetLabel("goal x_memcpy_hi <= 2.5, pixman_over_ours >= 2; " + layer.Label);
}
BENCHMARK(BM_Goal_SourceAlphaDraw)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The presentation's conversion of a whole frame beside SDL_ConvertPixels from 24-bit RGB.
void Present(benchmark::State& state, int bits) {
    const std::vector<std::uint8_t> frame = NoiseFrame(kPixels * 3);
    const int bytesPerPixel = bits / 8;
    std::vector<std::uint8_t> target(kPixels * static_cast<std::size_t>(bytesPerPixel));
    const TZelChannelLayout layout = AnalyzePixelFormat(
        DDPixelFormatFrom(bits == 16 ? TDisplayFormat{16, 0xF800, 0x07E0, 0x001F, 0}
                                     : TDisplayFormat{32, 0xFF0000, 0x00FF00, 0x0000FF, 0}));
    const TZelRGBView view{frame.data(), kWidth, kHeight};
    const TDisplayLock lock{target.data(), kWidth * bytesPerPixel, kWidth, kHeight};
    const auto ours = [&] {
        CopyPixelsToDDraw(view, lock, static_cast<std::uint32_t>(bits), layout, 0, 0,
                          {0, 0, kWidth, kHeight});
    };
    const Uint32 sdlFormat = bits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_XRGB8888;
    std::vector<std::uint8_t> sdlTarget(target.size());
    int failed = 0;
    const auto sdl = [&] {
        failed |= SDL_ConvertPixels(kWidth, kHeight, SDL_PIXELFORMAT_RGB24, frame.data(), kWidth * 3,
                                    sdlFormat, sdlTarget.data(), kWidth * bytesPerPixel);
    };
    for (auto _ : state) {
        const bench::TPairedRatio r = bench::PairedRatio(sdl, ours);
        state.counters["sdl_over_ours"] = r.Median;
        state.counters["sdl_over_ours_lo"] = r.Low;
        state.counters["sdl_over_ours_hi"] = r.High;
        state.counters["ms_ours"] = r.TheirsSeconds * 1e3;
        state.counters["ms_sdl"] = r.OursSeconds * 1e3;
        state.SetIterationTime(r.TheirsSeconds);
    }
    if (failed) state.SkipWithError(SDL_GetError());
    if (sdlTarget != target) state.SkipWithError("SDL's picture differs from ours");
    state.SetLabel(std::string("goal sdl_over_ours >= 1; ") + layout.FormatName);
}

void BM_Goal_Present32(benchmark::State& state) { Present(state, 32); }
void BM_Goal_Present16(benchmark::State& state) { Present(state, 16); }
BENCHMARK(BM_Goal_Present32)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Goal_Present16)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel
