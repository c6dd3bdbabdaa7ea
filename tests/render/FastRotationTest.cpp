// The fast rotation loops (rows clipped to the covered span, bilinear samples inside the source two
// at a time in SSE2 code, four at a time in AVX2 code where the processor has it) against the plain
// pixel rule: byte-equal colour and alpha over a table of angles, zooms, source rectangles,
// positions and destination clips, in every way of drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ZelRandom.h"
#include "render/ZelSurfaceEngine.h"

namespace zel {
namespace {

// Colour noise with alpha in runs: transparent, opaque and in between, as sprites have.
void Noise(TZelSurface& s, std::uint32_t seed) {
    TRandSeedScope scope(seed);
    for (auto& b : s.Pixels) b = static_cast<std::uint8_t>(RandomBelow(256));
    if (!s.Alpha) return;
    for (std::size_t p = 0; p < s.Alpha->size(); p += 3) {
        const std::uint32_t kind = RandomBelow(10);
        const auto a = static_cast<std::uint8_t>(kind < 3 ? 0 : kind < 7 ? 255 : RandomBelow(256));
        (*s.Alpha)[p] = (*s.Alpha)[p + 1] = (*s.Alpha)[p + 2] = a;
    }
}

// The vector codes this processor runs, each checked against the plain rule.
std::vector<TFastCode> VectorCodes() {
    std::vector<TFastCode> codes;
    for (const TFastCode code : {TFastCode::SSE2, TFastCode::AVX2})
        if (FastCodeAvailable(code)) codes.push_back(code);
    return codes;
}

const char* CodeName(TFastCode code) { return code == TFastCode::AVX2 ? "AVX2" : "SSE2"; }

// The destination's colour and alpha after Draw, on the plain rule ([0]) and the fast loops in
// code Code ([1]), each from the same noise.
struct TPlanes {
    std::vector<std::uint8_t> Pixels[2], Alpha[2];
};

template <class Draw>
TPlanes BothPaths(TFastCode Code, int SrcW, int SrcH, bool SrcAlpha, int DstW, int DstH, Draw draw) {
    TPlanes planes;
    for (int fast = 0; fast < 2; ++fast) {
        TZelSurfaceEngine engine;
        engine.BlendPath = fast ? TBlendPath::Auto : TBlendPath::Plain;
        engine.RotationCode = Code;
        engine.CreateSurface("Src", SrcW, SrcH, "", 0, SrcAlpha, 0);
        engine.CreateSurface("Dst", DstW, DstH, "", 0, true, 0);
        Noise(*engine.FindSurface("Src"), 11);
        Noise(*engine.FindSurface("Dst"), 23);
        draw(engine);
        planes.Pixels[fast] = engine.FindSurface("Dst")->Pixels;
        planes.Alpha[fast] = *engine.FindSurface("Dst")->Alpha;
    }
    return planes;
}

struct TCase {
    double Angle, Zoom;
    // Positioned calls: the corner, the source rectangle (none for the whole source), centring.
    bool Positioned;
    std::int32_t X, Y;
    std::optional<TRect> SrcRect;
    bool Center;
};

std::string Describe(const TCase& c, bool smooth, bool copy, bool alpha) {
    std::string s = "angle " + std::to_string(c.Angle) + ", zoom " + std::to_string(c.Zoom) +
                    (smooth ? ", bilinear" : ", nearest") + (copy ? " copy" : " blend") +
                    (alpha ? "" : ", source without alpha");
    if (c.Positioned) {
        s += ", at " + std::to_string(c.X) + "," + std::to_string(c.Y) + (c.Center ? " centred" : "");
        if (c.SrcRect)
            s += ", rect " + std::to_string(c.SrcRect->Left) + "," + std::to_string(c.SrcRect->Top) + "," +
                 std::to_string(c.SrcRect->Right) + "," + std::to_string(c.SrcRect->Bottom);
    }
    return s;
}

TEST(FastRotation, MatchesThePlainRuleByteForByte) {
    const TCase cases[] = {
        {0, 1, false, 0, 0, std::nullopt, false},
        {15, 0.8, false, 0, 0, std::nullopt, false},
        {37.5, 1.7, false, 0, 0, std::nullopt, false},
        {90, 1, false, 0, 0, std::nullopt, false},
        {180, 0.5, false, 0, 0, std::nullopt, false},
        {-45, 2.9, false, 0, 0, std::nullopt, false},
        {359.9, 1.05, false, 0, 0, std::nullopt, false},
        {123, 0.002, false, 0, 0, std::nullopt, false},  // steps so large that rows wrap around
        {7, 0.05, false, 0, 0, std::nullopt, false},
        {15, 0.8, true, 0, 0, std::nullopt, false},
        {200, 1.3, true, -20, 10, std::nullopt, true},
        {33, 1, true, 50, -30, TRect{3, 2, 40, 30}, false},
        {-70, 2.2, true, 5, 5, TRect{-5, -8, 20, 70}, true},  // reaches outside the source
        {0, 3, true, -100, -60, TRect{10, 10, 61, 47}, false},
        {45, 0.7, true, 90, 70, TRect{0, 0, 61, 47}, false},  // mostly off the destination
    };
    ASSERT_FALSE(VectorCodes().empty());
    for (const TFastCode code : VectorCodes()) {
        for (const bool alpha : {true, false}) {
            for (const TCase& c : cases) {
                for (const bool smooth : {false, true}) {
                    for (const bool copy : {false, true}) {
                        const TPlanes planes =
                            BothPaths(code, 61, 47, alpha, 97, 83, [&](TZelSurfaceEngine& engine) {
                                if (c.Positioned) {
                                    const TRect* rect = c.SrcRect ? &*c.SrcRect : nullptr;
                                    engine.RotoZoomSurfacePos("Src", "Dst", c.X, c.Y, c.Angle, c.Zoom, rect,
                                                              smooth, copy, c.Center);
                                } else {
                                    engine.RotoZoomSurface("Src", "Dst", c.Angle, c.Zoom, smooth, copy);
                                }
                            });
                        const std::string what =
                            std::string(CodeName(code)) + ", " + Describe(c, smooth, copy, alpha);
                        EXPECT_EQ(planes.Pixels[1], planes.Pixels[0]) << what;
                        EXPECT_EQ(planes.Alpha[1], planes.Alpha[0]) << what;
                    }
                }
            }
        }
    }
}

// A turned picture that fills the destination exactly: the fast loops must reach the last pixel
// of both planes without reading or writing past them.
TEST(FastRotation, SamplesUpToTheLastPixelOfBothPlanes) {
    for (const TFastCode code : VectorCodes()) {
        for (const bool smooth : {false, true}) {
            const TPlanes planes = BothPaths(code, 32, 20, true, 32, 20, [&](TZelSurfaceEngine& engine) {
                engine.RotoZoomSurface("Src", "Dst", 0, 1, smooth, false);
                engine.RotoZoomSurface("Src", "Dst", 180, 1, smooth, false);
            });
            EXPECT_EQ(planes.Pixels[1], planes.Pixels[0])
                << CodeName(code) << (smooth ? " bilinear" : " nearest");
        }
    }
}

}  // namespace
}  // namespace zel
