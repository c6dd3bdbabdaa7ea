// Rotation and zoom of a full-screen layer (800 x 600, mostly transparent and opaque pixels, some in
// between) onto an 800 x 600 frame at 15 degrees and zoom 0.8, nearest and bilinear, beside pixman's
// transformed OVER of the same picture. The goal rows print our time over pixman's (median of
// paired repetitions, with its spread) on two pictures, this file's layer and the sprite layer of
// the compositing benchmarks; goal x_pixman <= 0.6 for bilinear.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "bench/render/SpriteLayer.h"
#include "core/ZelRandom.h"
#include "render/ZelSurfaceEngine.h"

#ifdef ZEL_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace zel {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kAngle = 15.0;
constexpr double kZoom = 0.8;

// Colour and alpha in runs of 16 pixels: 45 % opaque, 40 % transparent, the rest in between.
void FillLayer(TZelSurface& s) {
    TRandSeedScope seed(12345);
    for (std::size_t p = 0; p < s.Pixels.size(); p += 3) {
        if ((p / 3) % 16 == 0) {
            const std::uint32_t kind = RandomBelow(100);
            const std::uint8_t a = kind < 45   ? 255
                                   : kind < 85 ? 0
                                               : static_cast<std::uint8_t>(1 + RandomBelow(254));
            for (std::size_t q = p; q < p + 48 && q < s.Pixels.size(); ++q) (*s.Alpha)[q] = a;
        }
        for (int k = 0; k < 3; ++k)
            s.Pixels[p + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(RandomBelow(256));
    }
}

struct TScene {
    TZelSurfaceEngine Engine;
    TScene() {
        Engine.CreateSurface("Layer", kWidth, kHeight, "", 0, true, 0);
        FillLayer(*Engine.FindSurface("Layer"));
        Engine.CreateSurface("Sprites", kWidth, kHeight, "", 0, true, 0);
        Engine.FindSurface("Sprites")->Pixels = bench::Layer().Pixels;
        Engine.FindSurface("Sprites")->Alpha = bench::Layer().Alpha;
        Engine.CreateSurface("Frame", kWidth, kHeight, "", 0, true, 255);
        Engine.FillSurfaceByValue("Frame", 90);
    }
};

TScene& Scene() {
    static TScene scene;
    return scene;
}

// Runs body once per iteration: the time column is the time per frame.
template <class Body>
void Frames(benchmark::State& state, Body body) {
    for (auto _ : state) body(), benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_RotoZoomSurface(benchmark::State& state, bool smooth, bool copy) {
    TZelSurfaceEngine& engine = Scene().Engine;
    Frames(state, [&] { engine.RotoZoomSurface("Layer", "Frame", kAngle, kZoom, smooth, copy); });
}
BENCHMARK_CAPTURE(BM_RotoZoomSurface, nearest_blend, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RotoZoomSurface, bilinear_blend, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RotoZoomSurface, nearest_copy, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RotoZoomSurface, bilinear_copy, true, true)->Unit(benchmark::kMillisecond);

// The positioned square of the whole layer (side 801) at (0, 0), clipped to the frame.
void BM_RotoZoomSurfacePos(benchmark::State& state, bool smooth) {
    TZelSurfaceEngine& engine = Scene().Engine;
    Frames(state, [&] {
        engine.RotoZoomSurfacePos("Layer", "Frame", 0, 0, kAngle, kZoom, nullptr, smooth, false, false);
    });
}
BENCHMARK_CAPTURE(BM_RotoZoomSurfacePos, nearest_blend, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RotoZoomSurfacePos, bilinear_blend, true)->Unit(benchmark::kMillisecond);

#ifdef ZEL_HAVE_PIXMAN
// A picture of the scene, premultiplied a8r8g8b8, turned and scaled about the centres by the
// transform that maps frame pixels to picture pixels, composited OVER an x8r8g8b8 frame.
class TPixmanRotation {
public:
    TPixmanRotation(const TZelSurface& layer, pixman_filter_t filter)
        : src_(static_cast<std::size_t>(kWidth) * kHeight), dst_(src_.size(), 0xFF5A5A5Au) {
        for (std::size_t i = 0; i < src_.size(); ++i) {
            const std::uint8_t* c = layer.Pixels.data() + i * 3;
            const std::uint32_t a = (*layer.Alpha)[i * 3];
            const auto pm = [a](std::uint32_t v) { return (v * a + 127) / 255; };
            src_[i] = (a << 24) | (pm(c[0]) << 16) | (pm(c[1]) << 8) | pm(c[2]);
        }
        s_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, src_.data(), kWidth * 4);
        d_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, dst_.data(), kWidth * 4);
        const double t = kAngle * M_PI / 180.0, c = std::cos(t) / kZoom, n = std::sin(t) / kZoom;
        const double cx = kWidth / 2.0, cy = kHeight / 2.0;
        pixman_f_transform ft;
        ft.m[0][0] = c, ft.m[0][1] = -n, ft.m[0][2] = cx - c * cx + n * cy;
        ft.m[1][0] = n, ft.m[1][1] = c, ft.m[1][2] = cy - n * cx - c * cy;
        ft.m[2][0] = 0, ft.m[2][1] = 0, ft.m[2][2] = 1;
        pixman_transform_t transform;
        pixman_transform_from_pixman_f_transform(&transform, &ft);
        pixman_image_set_transform(s_, &transform);
        pixman_image_set_filter(s_, filter, nullptr, 0);
    }
    ~TPixmanRotation() {
        pixman_image_unref(s_);
        pixman_image_unref(d_);
    }
    TPixmanRotation(const TPixmanRotation&) = delete;
    TPixmanRotation& operator=(const TPixmanRotation&) = delete;

    void operator()() {
        pixman_image_composite32(PIXMAN_OP_OVER, s_, nullptr, d_, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    }

private:
    std::vector<std::uint32_t> src_, dst_;
    pixman_image_t* s_ = nullptr;
    pixman_image_t* d_ = nullptr;
};

void BM_PixmanTransformedOver(benchmark::State& state, pixman_filter_t filter) {
    TPixmanRotation pixman(*Scene().Engine.FindSurface("Layer"), filter);
    Frames(state, [&] { pixman(); });
}
BENCHMARK_CAPTURE(BM_PixmanTransformedOver, nearest, PIXMAN_FILTER_NEAREST)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PixmanTransformedOver, bilinear, PIXMAN_FILTER_BILINEAR)->Unit(benchmark::kMillisecond);

// Our centred blend of a picture beside pixman's on the same picture, as a paired ratio.
void BM_Goal_RotationVsPixman(benchmark::State& state, const char* picture, bool smooth) {
    TZelSurfaceEngine& engine = Scene().Engine;
    TPixmanRotation pixman(*engine.FindSurface(picture),
                           smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST);
    for (auto _ : state) {
        const bench::TPairedRatio r = bench::PairedRatio(
            [&] { engine.RotoZoomSurface(picture, "Frame", kAngle, kZoom, smooth, false); },
            [&] { pixman(); }, 15, 5);
        bench::Report(state, "x_pixman", "pixman", r);
    }
    state.SetLabel(std::string(picture) + (smooth ? ", goal x_pixman <= 0.6" : ""));
}
BENCHMARK_CAPTURE(BM_Goal_RotationVsPixman, layer_bilinear, "Layer", true)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Goal_RotationVsPixman, sprites_bilinear, "Sprites", true)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Goal_RotationVsPixman, layer_nearest, "Layer", false)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Goal_RotationVsPixman, sprites_nearest, "Sprites", false)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace zel
