#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "render/ZelFXDraw.h"
#include "render/ZelFXParticles.h"
#include "tests/render/BlitTestSupport.h"
#include "tests/render/FXTestSupport.h"

namespace zel {
namespace {

using testing::EffectText;
using testing::LoadEffect;
using testing::TRGB;

const std::string kBuffer = "__Rotation_Buffer@#__";

// Constant values for the parameters that need a driving morph to take effect.
const std::string kFunctions = R"(
    <Function Name="FOne" Dim="2" Type="constant"><Value>(1,1)</Value></Function>
    <Function Name="FTwo" Dim="1" Type="constant"><Value>(2)</Value></Function>)";
const std::string kMorphs = R"(
    <Morph Name="MOne" Dim="2"><Functions><Function Name="FOne"/></Functions></Morph>
    <Morph Name="MTwo" Dim="1"><Functions><Function Name="FTwo"/></Functions></Morph>)";

// A template "T" with the given parameters.
std::string Template(const std::string& Parameters = "") {
    return R"(<Particle Name="T">)" + Parameters + "</Particle>";
}

// A system of `Count` particles of template "T" drawing `Resource` in `Mode`.
std::string System(const std::string& Name, const std::string& Resource, int Mode, int Count,
                   const std::string& More = "") {
    return R"(<ParticleSystem Name=")" + Name + R"(" Template="T"><InitParticles>)" + std::to_string(Count) +
           "</InitParticles><Resource>" + Resource + "</Resource><OutputMode>" + std::to_string(Mode) +
           "</OutputMode>" + More + "</ParticleSystem>";
}

class EffectDrawTest : public testing::BlitTest {
protected:
    void SetUp() override { engine_->CreateRotationBuffer(800, 800); }

    // An effect read from its file text, started at 0 with its initial particles.
    std::unique_ptr<TZelParticleEffect> Effect(const std::string& Particles, const std::string& Systems) {
        auto effect = LoadEffect(EffectText(kFunctions, kMorphs, Particles, Systems));
        effect->EffectName = "efTest.xml";
        effect->Start(0);
        EXPECT_TRUE(effect->Init());
        return effect;
    }
    static TZelParticle& Particle(const TZelParticleEffect& E, int S, int K) {
        return *E.GetSystem(S)->GetParticle(K);
    }
    static void Place(TZelParticle& P, float X, float Y) { P.Params[ppPosition].Value = TVector{X, Y, 0}; }
    static void SetParam(TZelParticle& P, const std::string& Name, float X) {
        P.Params[static_cast<std::size_t>(P.IndexOfParam(Name))].Value.x = X;
    }

    void DrawOn(const TZelParticleEffect& E, const std::string& Target, int X = 0, int Y = 0) {
        engine_->DrawEffectToSurface(E, engine_->GetSurfaceIndex(Target), X, Y);
    }
    static TRGB Grey(std::uint8_t v) { return {v, v, v}; }
};

// ---- Frame geometry ----

TEST(ParticleFrameGeometry, RectanglesAndHalves) {
    struct Case {
        int W, H;
        std::uint32_t Count;
        int Frame;
        std::optional<int> PerLine;
        std::optional<TRect> Rect;
        int HalfW, HalfH;
    };
    const Case cases[] = {
        // One row of frames.
        {200, 50, 4, 2, std::nullopt, TRect{100, 0, 150, 50}, 25, 25},
        // Rows of two cells, each without its last column and row.
        {100, 100, 4, 2, 2, TRect{0, 50, 49, 99}, 25, 25},
        // Four frames in rows of three: two rows of 33 x 50 cells.
        {100, 100, 4, 3, 3, TRect{0, 50, 32, 99}, 16, 25},
        // A FramePerLine whose whole part is 0 (or below) counts as absent.
        {100, 100, 4, 2, 0, TRect{50, 0, 75, 100}, 12, 50},
        {100, 100, 4, 2, -2, TRect{50, 0, 75, 100}, 12, 50},
        // No frames: the whole picture.
        {40, 20, 1, 3, std::nullopt, std::nullopt, 20, 10},
        {40, 20, 0, 0, 2, std::nullopt, 20, 10},
    };
    for (const Case& c : cases) {
        const TParticleFrame f = ParticleFrame(c.W, c.H, c.Count, c.Frame, c.PerLine);
        EXPECT_EQ(f.Rect, c.Rect) << c.W << "x" << c.H << " count " << c.Count << " frame " << c.Frame;
        EXPECT_EQ(f.HalfW, c.HalfW);
        EXPECT_EQ(f.HalfH, c.HalfH);
    }
}

TEST(ParticleFrameGeometry, TurnedSquare) {
    struct Case {
        int W, H;
        double Scale;
        bool Frames;
        std::int64_t Side;
        double D;
    };
    const Case cases[] = {
        // The diagonal of 30 x 40 is 50: a whole picture gets an even side at scale 1 or more...
        {30, 40, 1, false, 52, 51},
        // ... and an odd one below it.
        {30, 40, 0.5, false, 27, 26},
        {30, 40, 0.6, false, 31, 30},
        // Frames keep the truncated diagonal plus one.
        {30, 40, 1, true, 51, 50},
    };
    for (const Case& c : cases) {
        const TParticleSquare s = ParticleSquare(c.W, c.H, c.Scale, c.Frames);
        EXPECT_EQ(s.Side, c.Side) << c.Scale << (c.Frames ? " frames" : " whole");
        EXPECT_DOUBLE_EQ(s.D, c.D);
    }
}

// ---- Output modes ----

TEST_F(EffectDrawTest, BlendedAndAddedPictures) {
    struct Case {
        int Mode;
        TRGB Inside;
    };
    // A 4 x 4 opaque picture of (100, 150, 200) over (10, 20, 30).
    const Case cases[] = {
        {0, {100, 150, 200}},
        // d + ((s * 255) >> 8).
        {1, {109, 169, 229}},
        {101, {109, 169, 229}},
        // Mode 4 and every mode whose last two digits select no primitive draw nothing.
        {4, {10, 20, 30}},
        {104, {10, 20, 30}},
        {7, {10, 20, 30}},
    };
    Make("pic", 4, 4, {100, 150, 200}, 255);
    for (const Case& c : cases) {
        TZelSurface& target = Make("target" + std::to_string(c.Mode), 20, 20, {10, 20, 30});
        auto effect = Effect(Template(), System("S", "pic", c.Mode, 1));
        Place(Particle(*effect, 0, 0), 10, 10);
        DrawOn(*effect, target.Name);
        // The picture's top-left corner is its half size before the position.
        EXPECT_EQ(PixelAt(target, 8, 8), c.Inside) << "mode " << c.Mode;
        EXPECT_EQ(PixelAt(target, 11, 11), c.Inside) << "mode " << c.Mode;
        EXPECT_EQ(PixelAt(target, 7, 8), (TRGB{10, 20, 30})) << "mode " << c.Mode;
        EXPECT_EQ(PixelAt(target, 12, 11), (TRGB{10, 20, 30})) << "mode " << c.Mode;
    }
    EXPECT_TRUE(Take().empty());
}

TEST_F(EffectDrawTest, ShaderMode) {
    // A kernel concentrated on the centre leaves 254 alone and turns 255 into 254; the outer ring of
    // the 12 x 12 area stays.
    TZelSurface& pic = Make("shade", 12, 12, {128, 128, 255}, 255);
    engine_->CreateShaderOfSurface(pic.Name);
    TZelSurface& target = Make("target", 30, 30, Grey(255));
    SetPixel(target, 10, 10, Grey(254));
    auto effect = Effect(Template(), System("S", "shade", 2, 1));
    Place(Particle(*effect, 0, 0), 15, 15);
    DrawOn(*effect, "target");
    EXPECT_EQ(PixelAt(target, 10, 10), Grey(254));
    EXPECT_EQ(PixelAt(target, 11, 11), Grey(254));
    EXPECT_EQ(PixelAt(target, 17, 19), Grey(254));
    EXPECT_EQ(PixelAt(target, 9, 9), Grey(255));
    EXPECT_EQ(PixelAt(target, 9, 12), Grey(255));
    EXPECT_EQ(PixelAt(target, 18, 12), Grey(255));
}

TEST_F(EffectDrawTest, LinesJoinParticleCentres) {
    struct Case {
        int Mode;
        TRGB Middle;
        TRGB End;
    };
    const Case cases[] = {
        // Colour (100, 50, 0) at full alpha over (20, 20, 20): (c * 255 + 0 * d) >> 8; the end
        // points have weight one half (a = 128).
        {3, {99, 49, 0}, {(100 * 128 + 127 * 20) >> 8, (50 * 128 + 127 * 20) >> 8, (127 * 20) >> 8}},
        // Added: d + ((c * a) >> 8).
        {31, {119, 69, 20}, {20 + ((100 * 128) >> 8), 20 + ((50 * 128) >> 8), 20}},
    };
    Make("dot", 2, 2, Grey(255), 255);
    for (const Case& c : cases) {
        TZelSurface& target = Make("target" + std::to_string(c.Mode), 20, 10, Grey(20));
        auto effect =
            Effect(Template(), System("Line", "dot", c.Mode, 2) + System("Single", "dot", c.Mode, 1));
        for (int k = 0; k < 2; ++k) {
            TZelParticle& p = Particle(*effect, 0, k);
            Place(p, 5 + 10.0f * k, 5);
            p.Params[ppColor].Value = TVector{100, 50, 0};
        }
        Place(Particle(*effect, 1, 0), 10, 8);
        DrawOn(*effect, target.Name);
        EXPECT_EQ(PixelAt(target, 10, 5), c.Middle) << "mode " << c.Mode;
        EXPECT_EQ(PixelAt(target, 5, 5), c.End) << "mode " << c.Mode;
        // No picture is drawn, and a system of one particle draws no line.
        EXPECT_EQ(PixelAt(target, 4, 4), Grey(20)) << "mode " << c.Mode;
        EXPECT_EQ(PixelAt(target, 10, 8), Grey(20)) << "mode " << c.Mode;
        EXPECT_EQ(PixelAt(target, 9, 7), Grey(20)) << "mode " << c.Mode;
    }
}

TEST_F(EffectDrawTest, SubPixelModes) {
    struct Case {
        int Mode;
        std::uint8_t Marked;
    };
    // The marked source pixel (1, 1) of 200 at x = 10.0, y = 5.0 lands on (10, 5) with the weight
    // 255: L = (200 * 255) >> 8 = 199 and K = (255 * 255) >> 8 = 254 over 50.
    const Case cases[] = {
        {10, static_cast<std::uint8_t>((199 * 254 + 1 * 50) >> 8)},
        {11, static_cast<std::uint8_t>(50 + ((199 * 254) >> 8))},
    };
    TZelSurface& pic = Make("pic", 4, 4, Grey(0), 255);
    SetPixel(pic, 1, 1, Grey(200));
    for (const Case& c : cases) {
        TZelSurface& target = Make("target" + std::to_string(c.Mode), 20, 20, Grey(50));
        auto effect = Effect(Template(), System("S", "pic", c.Mode, 1));
        Place(Particle(*effect, 0, 0), 12, 7);
        DrawOn(*effect, target.Name);
        EXPECT_EQ(PixelAt(target, 10, 5), Grey(c.Marked)) << "mode " << c.Mode;
        EXPECT_EQ(PixelAt(target, 9, 4), Grey(50)) << "mode " << c.Mode;
    }
}

TEST_F(EffectDrawTest, BumpDisplacesThePreviousPicture) {
    // The light picture: row j has red 20 * j. A flat normal map moves each pixel of the 8 x 8
    // result down by one row: ly = dy - 4 + 3.
    TZelSurface& light = Make("light", 8, 8, Grey(0), 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) SetPixel(light, x, y, {static_cast<std::uint8_t>(20 * y), 0, 0});
    Make("bump", 8, 8, Grey(0), 255);
    Make("bump_BumpTMP", 8, 8, Grey(0), 255);
    Make("bump_BumpCopyTMP", 8, 8, Grey(0), 255);
    engine_->CreateSurfaceAsCopy("bump_Buffer", "light");
    TZelSurface& target = Make("target", 40, 30, {0, 0, 90});

    auto effect = Effect(Template(), System("Light", "light", 4, 1) + System("Bump", "bump", 5, 1));
    effect->X = 3;
    effect->Y = 2;
    Place(Particle(*effect, 0, 0), 17, 8);
    Place(Particle(*effect, 1, 0), 30, 20);
    DrawOn(*effect, "target", 1, 1);
    // Placed at the light particle's position plus X and the effect's offset: (21, 11).
    EXPECT_EQ(PixelAt(target, 21 + 3, 11 + 4), (TRGB{60, 0, 0}));
    EXPECT_EQ(PixelAt(target, 21 + 5, 11 + 6), (TRGB{100, 0, 0}));
    EXPECT_EQ(PixelAt(target, 20, 11), (TRGB{0, 0, 90}));
    EXPECT_EQ(PixelAt(target, 21 + 8, 11), (TRGB{0, 0, 90}));
    EXPECT_TRUE(Take().empty());
}

TEST_F(EffectDrawTest, RotationBufferMode) {
    // The carrier picture is laid into the buffer; the first system draws into it without the
    // effect's offset; the last draws the buffer with DrawReal.
    Make("carrier", 8, 8, {0, 0, 200}, 255);
    Make("red", 2, 2, {250, 0, 0}, 255);
    TZelSurface& target = Make("target", 40, 30, Grey(0));
    auto effect = Effect(Template(), System("Red", "red", 0, 1) + System("Carrier", "carrier", 910, 1));
    effect->X = 10;
    effect->Y = 5;
    Place(Particle(*effect, 0, 0), 3, 3);
    Place(Particle(*effect, 1, 0), 14, 9);
    DrawOn(*effect, target.Name);

    const TZelSurface& buffer = Get(kBuffer);
    EXPECT_EQ(PixelAt(buffer, 2, 2), (TRGB{250, 0, 0}));
    EXPECT_EQ(PixelAt(buffer, 4, 4), (TRGB{0, 0, 200}));
    // The carrier at x = 14 - 4 + 10 = 20.0, y = 9 - 4 + 5 = 10.0: buffer pixel (i + 1, j + 1)
    // lands on (20 + i, 10 + j), as (L * 254) >> 8 with L = (s * 255) >> 8.
    EXPECT_EQ(PixelAt(target, 21, 11), (TRGB{(249 * 254) >> 8, 0, 0}));
    EXPECT_EQ(PixelAt(target, 23, 13), (TRGB{0, 0, (199 * 254) >> 8}));
    EXPECT_EQ(PixelAt(target, 19, 10), Grey(0));
    // Nothing of the first system reaches the target directly.
    EXPECT_EQ(PixelAt(target, 12, 7), Grey(0));
    EXPECT_EQ(engine_->GetSurfaceIndex("__TempForTurnedParticle"), -1);
}

TEST_F(EffectDrawTest, RotationBufferModeTurnsParticlesAsTheOtherModesDo) {
    // A picture red on the left and blue on the right, turned half round at (60, 40).
    TZelSurface& pair = Make("pair", 6, 4, {250, 0, 0}, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 3; x < 6; ++x) SetPixel(pair, x, y, {0, 0, 250});
    Make("carrier", 8, 8, {0, 200, 0}, 255);
    const std::string turning = R"(<Parameter Name="Rotation" Dim="1"/>)";
    auto draw = [&](const std::string& Systems, const std::string& Target) {
        auto effect = Effect(Template(turning), Systems);
        for (std::int32_t s = 0; s < effect->GetSystemCount(); ++s) {
            Place(Particle(*effect, s, 0), 60, 40);
            SetParam(Particle(*effect, s, 0), "Rotation", std::numbers::pi_v<float>);
        }
        DrawOn(*effect, Target);
    };
    // Drawn directly, the turned picture lands on a plain target.
    TZelSurface& direct = Make("direct", 800, 800, Grey(0));
    draw(System("Pair", "pair", 0, 1), direct.Name);
    // Drawn in the rotation-buffer mode, the same turned picture lands in the buffer.
    TZelSurface& target = Make("target", 100, 100, Grey(0));
    engine_->FillSurfaceByValue(kBuffer, 0);
    const TZelSurface& buffer = Get(kBuffer);
    draw(System("Pair", "pair", 0, 1) + System("Carrier", "carrier", 900, 1), target.Name);

    for (int y = 30; y < 50; ++y)
        for (int x = 50; x < 70; ++x)
            ASSERT_EQ(PixelAt(buffer, x, y), PixelAt(direct, x, y)) << x << "," << y;
    // Turned half round: blue now on the left of the centre, red on the right, each opaque there.
    EXPECT_EQ(PixelAt(buffer, 59, 40), (TRGB{0, 0, 250}));
    EXPECT_EQ(PixelAt(buffer, 62, 40), (TRGB{250, 0, 0}));
    // The carrier still reaches the target, and the work surface is gone.
    EXPECT_NE(PixelAt(target, 60, 40), Grey(0));
    EXPECT_EQ(engine_->GetSurfaceIndex("__TempForTurnedParticle"), -1);
}

TEST_F(EffectDrawTest, RotationBufferWithoutParticleUsesFrameZero) {
    TZelSurface& carrier = Make("carrier", 8, 4, {200, 0, 0}, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) SetPixel(carrier, x, y, {0, 200, 0});
    Make("target", 20, 20, Grey(0));
    auto effect = Effect(Template(), System("Carrier", "carrier", 910, 0, "<FrameCount>2</FrameCount>"));
    DrawOn(*effect, "target");
    const TZelSurface& buffer = Get(kBuffer);
    EXPECT_EQ(PixelAt(buffer, 0, 0), (TRGB{200, 0, 0}));
    EXPECT_EQ(PixelAt(buffer, 3, 3), (TRGB{200, 0, 0}));
    EXPECT_EQ(PixelAt(buffer, 4, 0), Grey(0));
}

// ---- Placing ----

TEST_F(EffectDrawTest, PositionWithEffectOffsets) {
    Make("pic", 40, 20, Grey(255), 255);
    TZelSurface& target = Make("target", 200, 100, Grey(0));
    auto effect = Effect(Template(), System("S", "pic", 0, 1));
    effect->X = 10;
    effect->Y = 5;
    Place(Particle(*effect, 0, 0), 100, 50);
    DrawOn(*effect, "target");
    EXPECT_EQ(PixelAt(target, 90, 45), Grey(255));
    EXPECT_EQ(PixelAt(target, 129, 64), Grey(255));
    EXPECT_EQ(PixelAt(target, 89, 45), Grey(0));
    EXPECT_EQ(PixelAt(target, 90, 44), Grey(0));
    EXPECT_EQ(PixelAt(target, 130, 64), Grey(0));
}

TEST_F(EffectDrawTest, FramesAreCutFromThePicture) {
    // Frame 2 of four 50-pixel frames is green; the others red.
    TZelSurface& pic = Make("frames", 200, 50, {255, 0, 0}, 255);
    for (int y = 0; y < 50; ++y)
        for (int x = 100; x < 150; ++x) SetPixel(pic, x, y, {0, 255, 0});
    // In rows of two cells of 50 x 50, frame 2 is the lower left one.
    TZelSurface& grid = Make("grid", 100, 100, {255, 0, 0}, 255);
    for (int y = 50; y < 100; ++y)
        for (int x = 0; x < 50; ++x) SetPixel(grid, x, y, {0, 255, 0});
    TZelSurface& target = Make("target", 100, 100, Grey(0));
    auto effect = Effect(Template(R"(<Parameter Name="FramePerLine" Dim="1" Morph="MTwo"/>)"),
                         System("Row", "frames", 0, 1, "<FrameCount>4</FrameCount>"));
    auto perLine = Effect(Template(R"(<Parameter Name="FramePerLine" Dim="1" Morph="MTwo"/>)"),
                          System("Grid", "grid", 0, 1, "<FrameCount>4</FrameCount>"));
    // The row effect's template has FramePerLine too; take it off by a count of 0.
    SetParam(Particle(*effect, 0, 0), "FramePerLine", 0.5f);
    for (auto* e : {effect.get(), perLine.get()}) Particle(*e, 0, 0).Params[ppFrame].Value.x = 2;
    Place(Particle(*effect, 0, 0), 25, 25);
    Place(Particle(*perLine, 0, 0), 75, 75);
    DrawOn(*effect, "target");
    DrawOn(*perLine, "target");
    // Row frame at (0, 0) to (49, 49); grid cell without its last column and row at (50, 50).
    EXPECT_EQ(PixelAt(target, 0, 0), (TRGB{0, 255, 0}));
    EXPECT_EQ(PixelAt(target, 49, 49), (TRGB{0, 255, 0}));
    EXPECT_EQ(PixelAt(target, 50, 50), (TRGB{0, 255, 0}));
    EXPECT_EQ(PixelAt(target, 98, 98), (TRGB{0, 255, 0}));
    EXPECT_EQ(PixelAt(target, 99, 99), Grey(0));
    EXPECT_EQ(PixelAt(target, 50, 0), Grey(0));
}

// ---- Turned and scaled particles ----

TEST_F(EffectDrawTest, TurnedParticleGoesThroughTheBuffer) {
    // A 30 x 40 picture, white with a red top-left pixel, turned by pi without smoothing: the
    // rendered square has side 51 and takes source (39.5 - x, 44.5 - y) at output (x, y); the
    // drawn square (side 52, d = 51) is placed at 50.5 - 51 / 2 = 25.
    TZelSurface& pic = Make("pic", 30, 40, Grey(255), 255);
    SetPixel(pic, 0, 0, {255, 0, 0});
    TZelSurface& target = Make("target", 100, 100, Grey(0));
    auto effect = Effect(Template(R"(<Parameter Name="Rotation" Dim="1"/>
                                     <Parameter Name="DoNotSmoothTransform" Dim="1"/>)"),
                         System("S", "pic", 0, 1));
    TZelParticle& p = Particle(*effect, 0, 0);
    Place(p, 50.5f, 50.5f);
    SetParam(p, "Rotation", std::numbers::pi_v<float>);
    DrawOn(*effect, "target");
    EXPECT_EQ(PixelAt(target, 25 + 39, 25 + 44), (TRGB{255, 0, 0}));
    EXPECT_EQ(PixelAt(target, 25 + 10, 25 + 5), Grey(255));
    EXPECT_EQ(PixelAt(target, 25 + 9, 25 + 5), Grey(0));
    EXPECT_EQ(PixelAt(target, 25 + 39, 25 + 45), Grey(0));
    // The buffer's corner holds the turned picture.
    EXPECT_EQ(PixelAt(Get(kBuffer), 39, 44), (TRGB{255, 0, 0}));
}

TEST_F(EffectDrawTest, ScaleExtremes) {
    struct Case {
        float Scale;
        float Position;
        int Green;
        int Black;
    };
    const Case cases[] = {
        // Raised to 0.001: a one-pixel square sampling the picture's middle, at round(5 - 0.007).
        {0.0001f, 5, 5, 4},
        {-0.0001f, 5, 5, 6},
        // A square far larger than the 800 x 800 buffer is rendered clipped; the picture, a hundred
        // times its size, covers the whole target.
        {100, 50, 50, -1},
    };
    Make("pic", 10, 10, {0, 200, 0}, 255);
    int n = 0;
    for (const Case& c : cases) {
        TZelSurface& target = Make("target" + std::to_string(n++), 100, 100, Grey(0));
        auto effect =
            Effect(Template(R"(<Parameter Name="Size" Dim="2" Morph="MOne"/>)"), System("S", "pic", 0, 1));
        TZelParticle& p = Particle(*effect, 0, 0);
        Place(p, c.Position, c.Position);
        p.Params[ppSize].Value.x = c.Scale;
        DrawOn(*effect, target.Name);
        EXPECT_EQ(PixelAt(target, c.Green, c.Green), (TRGB{0, 200, 0})) << c.Scale;
        if (c.Black >= 0) {
            EXPECT_EQ(PixelAt(target, c.Black, c.Black), Grey(0)) << c.Scale;
        } else {
            EXPECT_EQ(PixelAt(target, 0, 0), (TRGB{0, 200, 0})) << c.Scale;
            EXPECT_EQ(PixelAt(target, 99, 99), (TRGB{0, 200, 0})) << c.Scale;
        }
    }
    EXPECT_TRUE(Take().empty());
}

// ---- Faults ----

TEST_F(EffectDrawTest, MissingPictureWarnsOncePerDraw) {
    Make("pic", 2, 2, Grey(255), 255);
    TZelSurface& target = Make("target", 20, 20, Grey(0));
    auto effect = Effect(Template(), System("Lost", "nope.png", 0, 3) + System("S", "pic", 0, 1));
    Place(Particle(*effect, 1, 0), 10, 10);
    DrawOn(*effect, "target");
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          "Warning! DrawEffectToSurface surface nope.png not exist. EffName=efTest.xml"}));
    EXPECT_EQ(PixelAt(target, 9, 9), Grey(255));
}

TEST_F(EffectDrawTest, BumpWithoutPreviousSystemIsSkipped) {
    Make("pic", 2, 2, Grey(255), 255);
    TZelSurface& target = Make("target", 20, 20, Grey(0));
    auto effect = Effect(Template(), System("Bump", "pic", 5, 1) + System("S", "pic", 0, 1));
    Place(Particle(*effect, 1, 0), 10, 10);
    DrawOn(*effect, "target");
    EXPECT_EQ(Take(), (std::vector<std::string>{"Warning! DrawEffectToSurface bump system Bump has no system "
                                                "before it. EffName=efTest.xml"}));
    EXPECT_EQ(PixelAt(target, 9, 9), Grey(255));
}

TEST_F(EffectDrawTest, NonFiniteParticlesAreSkipped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* What;
        int Param;
        int Component;
        float Value;
    };
    const Case cases[] = {
        {"position x", ppPosition, 0, nan}, {"position y", ppPosition, 1, inf},
        {"alpha", ppAlpha, 0, nan},         {"red", ppColor, 0, inf},
        {"blue", ppColor, 2, -inf},         {"tint", ppColorValue, 0, nan},
        {"size", ppSize, 0, inf},           {"rotation", 6, 0, nan},
    };
    Make("pic", 2, 2, Grey(255), 255);
    for (const Case& c : cases) {
        TZelSurface& target = Make(std::string("target ") + c.What, 20, 20, Grey(0));
        auto effect = Effect(Template(R"(<Parameter Name="Size" Dim="2" Morph="MOne"/>
                                         <Parameter Name="Rotation" Dim="1"/>)"),
                             System("S", "pic", 0, 2));
        TZelParticle& bad = Particle(*effect, 0, 0);
        Place(bad, 5, 5);
        bad.Params[static_cast<std::size_t>(c.Param)].Value[c.Component] = c.Value;
        TZelParticle& good = Particle(*effect, 0, 1);
        Place(good, 15, 15);
        SetParam(good, "Rotation", 0);
        DrawOn(*effect, target.Name);
        EXPECT_EQ(PixelAt(target, 4, 4), Grey(0)) << c.What;
        EXPECT_EQ(PixelAt(target, 14, 14), Grey(255)) << c.What;
    }
}

TEST_F(EffectDrawTest, AlphaAndTintAreHeldToBytes) {
    struct Case {
        float Alpha;
        float Tint;
        TRGB Drawn;
    };
    // Picture (200, 100, 0) over (0, 0, 100), tint colour (0, 0, 255).
    const Case cases[] = {
        // -1 is held at 0: nothing drawn (its low byte would be 255, fully opaque).
        {-0.004f, 0, {0, 0, 100}},
        // 306 is held at 255: the opaque copy.
        {1.2f, 0, {200, 100, 0}},
        // A tint of 382 is held at 255: t = (c * 255) >> 8, h = (255 * 255) >> 8 = 254.
        {1, 1.5f, {0, 0, (254 * 254 + 1 * 100) >> 8}},
        // A tint of -3 is held at 0: no tint.
        {1, -0.01f, {200, 100, 0}},
    };
    Make("pic", 2, 2, {200, 100, 0}, 255);
    int n = 0;
    for (const Case& c : cases) {
        TZelSurface& target = Make("target" + std::to_string(n++), 10, 10, {0, 0, 100});
        auto effect = Effect(Template(), System("S", "pic", 0, 1));
        TZelParticle& p = Particle(*effect, 0, 0);
        Place(p, 5, 5);
        p.Params[ppAlpha].Value.x = c.Alpha;
        p.Params[ppColorValue].Value.x = c.Tint;
        p.Params[ppColor].Value = TVector{0, 0, 255};
        DrawOn(*effect, target.Name);
        EXPECT_EQ(PixelAt(target, 4, 4), c.Drawn) << c.Alpha << " " << c.Tint;
    }
}

}  // namespace
}  // namespace zel
