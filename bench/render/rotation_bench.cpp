// Rotation and zoom of a full-screen layer (800 x 600, mostly transparent and opaque pixels, some in
// between) onto an 800 x 600 frame at 15 degrees and zoom 0.8, nearest and bilinear, beside pixman's
// transformed OVER of the same picture.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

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
    RandSeedScope seed(12345);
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
// The same layer, premultiplied a8r8g8b8, turned and scaled about the centres by the transform that
// maps frame pixels to layer pixels, composited OVER an x8r8g8b8 frame.
void BM_PixmanTransformedOver(benchmark::State& state, pixman_filter_t filter) {
    const TZelSurface& layer = *Scene().Engine.FindSurface("Layer");
    std::vector<std::uint32_t> src(static_cast<std::size_t>(kWidth) * kHeight);
    std::vector<std::uint32_t> dst(src.size(), 0xFF5A5A5Au);
    for (std::size_t i = 0; i < src.size(); ++i) {
        const std::uint8_t* c = layer.Pixels.data() + i * 3;
        const std::uint32_t a = (*layer.Alpha)[i * 3];
        const auto pm = [a](std::uint32_t v) { return (v * a + 127) / 255; };
        src[i] = (a << 24) | (pm(c[0]) << 16) | (pm(c[1]) << 8) | pm(c[2]);
    }
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, src.data(), kWidth * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, dst.data(), kWidth * 4);
    const double t = kAngle * M_PI / 180.0, c = std::cos(t) / kZoom, n = std::sin(t) / kZoom;
    const double cx = kWidth / 2.0, cy = kHeight / 2.0;
    pixman_f_transform ft;
    ft.m[0][0] = c, ft.m[0][1] = -n, ft.m[0][2] = cx - c * cx + n * cy;
    ft.m[1][0] = n, ft.m[1][1] = c, ft.m[1][2] = cy - n * cx - c * cy;
    ft.m[2][0] = 0, ft.m[2][1] = 0, ft.m[2][2] = 1;
    pixman_transform_t transform;
    pixman_transform_from_pixman_f_transform(&transform, &ft);
    pixman_image_set_transform(s, &transform);
    pixman_image_set_filter(s, filter, nullptr, 0);
    Frames(state, [&] {
        pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    });
    pixman_image_unref(s);
    pixman_image_unref(d);
}
BENCHMARK_CAPTURE(BM_PixmanTransformedOver, nearest, PIXMAN_FILTER_NEAREST)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PixmanTransformedOver, bilinear, PIXMAN_FILTER_BILINEAR)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace zel
