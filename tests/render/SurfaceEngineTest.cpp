/*
 * Exercises the surface engine through its public calls: creating, deleting, copying, filling and
 * swapping surfaces, together with the log lines they leave. The tests compare whole colour and
 * alpha planes, so a single stray byte fails them. Tags serve as labels that show which record a
 * name reaches after the list has changed. Because Take() hands over just the lines written since
 * its last call, an empty result at the end of a test shows that the calls before it were silent.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <new>
#include <numeric>
#include <string>
#include <vector>

#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"
#include "tests/render/SurfaceFixture.h"

namespace zel {
namespace {

using Lines = std::vector<std::string>;

// Positions in the EDX feature word that CPUID leaf 1 returns: bit 23 for MMX, bit 26 for SSE2.
constexpr std::uint32_t kMMX = 1u << 23;
constexpr std::uint32_t kSSE2 = 1u << 26;

// A plane whose bytes count up from start, so that every byte of two planes can be told apart.
TPlane Ramp(std::size_t bytes, std::uint8_t start) {
    // The counter is a byte, so a ramp wraps from 255 to 0. An 18-byte plane from 1 holds 1 to 18
    // and one from 100 holds 100 to 117, so exchanged planes of that size cannot pass for each
    // other.
    TPlane p(bytes);
    std::iota(p.begin(), p.end(), start);
    return p;
}

// Each test gets its own engine from the fixture, without MMX and SSE2 and with the creation line
// already taken from the log.
class SurfaceEngineTest : public testing::SurfaceFixture {
protected:
    // A w x h surface with counting colour bytes and, when withAlpha, counting alpha bytes.
    void Make(const std::string& name, int w, int h, bool withAlpha, int tag = 0) {
        // The alpha value 0 given here does not last, as the ramp below replaces it. The source
        // "src/" + name lets a test see whether a record kept its origin.
        engine_->CreateSurface(name, w, h, "src/" + name, tag, withAlpha, 0);
        TZelSurface* s = engine_->FindSurface(name);
        // A failed ASSERT in a helper leaves just the helper; the calling test would carry on.
        ASSERT_NE(s, nullptr);
        s->Pixels = Ramp(s->Pixels.size(), 1);
        // The alpha plane is as long as the colour plane, three bytes per pixel, hence the size
        // taken from Pixels.
        if (withAlpha) s->Alpha = Ramp(s->Pixels.size(), 100);
    }
};

// A plain TEST, as the fixture would build the engine from an empty processor record and swallow
// the creation line, and both are checked here.
TEST(SurfaceEngineLife, CreateAndDestroyLogTheirHintsAndReadTheProcessorRecord) {
    struct Case {
        std::uint32_t features;
        bool mmx, sse2;
    };
    // All four combinations of the two bits, so that neither flag can be derived from the other.
    for (const Case c : {Case{0, false, false}, Case{kMMX, true, false}, Case{kSSE2, false, true},
                         Case{kMMX | kSSE2, true, true}}) {
        // Made before the engine so that it catches the creation line, and made anew for each case
        // so that the two expected lines are the whole log.
        testing::CapturedLog log;
        CpuIdFacts cpu;
        cpu.Available = true;
        cpu.Vendor = "GenuineIntel";
        cpu.MaxLeaf = 1;
        cpu.Features = c.features;
        auto engine = std::make_unique<TZelSurfaceEngine>(GetCPUInfo(cpu, 2));
        EXPECT_EQ(engine->HasMMX, c.mmx) << c.features;
        EXPECT_EQ(engine->HasSSE2, c.sse2) << c.features;
        EXPECT_EQ(engine->CPUInfo.Vendor, "GenuineIntel");
        EXPECT_EQ(engine->ScreenWidth, 800);
        EXPECT_EQ(engine->ScreenHeight, 600);
        EXPECT_EQ(engine->GetSurfaceIndex("MemorySurface"), -1);
        // The exact comparison of the log below also shows that creating a surface writes no line,
        // and neither does destroying an engine that still holds one.
        engine->CreateSurface("MemorySurface", 8, 6, "", 0, true, 255);
        // Destroyed by hand, because the second line must be in the log before it is compared.
        engine.reset();
        EXPECT_EQ(log.Lines(), (Lines{" TZelSurfaceEngine Created!", " TZelSurfaceEngine Destroyed!"}));
    }
}

TEST_F(SurfaceEngineTest, CreateSurfaceMakesZeroedColourAndFilledAlpha) {
    engine_->CreateSurface("A", 4, 3, "pics/a.png", 7, true, 200);
    engine_->CreateSurface("B", 2, 5, "", 0, false, 200);
    const TZelSurface& a = Get("A");
    EXPECT_EQ(a.Name, "A");
    EXPECT_EQ(a.Source, "pics/a.png");
    EXPECT_EQ(a.Width, 4);
    EXPECT_EQ(a.Height, 3);
    EXPECT_EQ(a.Tag, 7);
    EXPECT_EQ(a.Pixels, TPlane(4 * 3 * 3, 0));
    ASSERT_TRUE(a.HasAlpha());
    // 4 x 3 pixels with three equal alpha bytes each make 36 bytes. For "B" the same 200 is passed
    // without an alpha plane and has no effect.
    EXPECT_EQ(*a.Alpha, TPlane(4 * 3 * 3, 200));
    EXPECT_FALSE(a.Shader.has_value());
    EXPECT_FALSE(a.ShaderWork.has_value());
    const TZelSurface& b = Get("B");
    EXPECT_EQ(b.Pixels.size(), 2u * 5 * 3);
    EXPECT_FALSE(b.HasAlpha());
    EXPECT_EQ(b.AlphaBits(), nullptr);
    EXPECT_EQ(engine_->GetSurfaceIndex("a"), -1) << "names are compared exactly";
    EXPECT_TRUE(Take().empty());
}

// The second call differs from the first in size, source, tag and alpha, so any field it overwrote
// would show.
TEST_F(SurfaceEngineTest, CreateSurfaceWithATakenNameWarnsAndKeepsTheSurface) {
    Make("A", 3, 2, true, 5);
    // A copy and not a reference, since a reference would follow whatever the second call changed.
    const TZelSurface before = Get("A");
    engine_->CreateSurface("A", 10, 10, "other", 9, false, 0);
    EXPECT_EQ(Take(), Lines{"Warning! TZelSurfaceEngine.CreateSurface(A,...) - Surface already exists!"});
    ASSERT_EQ(engine_->Surfaces.size(), 1u);
    const TZelSurface& after = Get("A");
    EXPECT_EQ(after.Width, 3);
    EXPECT_EQ(after.Height, 2);
    EXPECT_EQ(after.Tag, 5);
    EXPECT_EQ(after.Source, "src/A");
    EXPECT_EQ(after.Pixels, before.Pixels);
    EXPECT_EQ(after.Alpha, before.Alpha);
}

// One side of zero or less empties both: {10, 0} and {7, -1} are reported as 0 x 0, not as 10 x 0
// or 7 x 0. An alpha plane that was asked for still exists, with no bytes in it.
TEST_F(SurfaceEngineTest, ANonPositiveSideMakesAnEmptySurfaceOnWhichFillsDoNothing) {
    const std::pair<int, int> sizes[] = {{0, 0}, {-5, 10}, {10, 0}, {INT_MIN, INT_MIN}, {7, -1}};
    for (const auto& [w, h] : sizes) {
        const std::string name = "S" + std::to_string(w) + "x" + std::to_string(h);
        engine_->CreateSurface(name, w, h, "", 0, true, 9);
        const TZelSurface* s = engine_->FindSurface(name);
        ASSERT_NE(s, nullptr) << name;
        // Start values that no surface can have, so an output left unwritten is noticed.
        int gotW = -1, gotH = -1;
        engine_->GetSurfaceSize(name, gotW, gotH);
        EXPECT_EQ(gotW, 0) << name;
        EXPECT_EQ(gotH, 0) << name;
        EXPECT_TRUE(s->Pixels.empty()) << name;
        ASSERT_TRUE(s->HasAlpha()) << name;
        EXPECT_TRUE(s->Alpha->empty()) << name;
        engine_->FillSurfaceByValue(name, 3);
        engine_->FillAlphaChannelByValue(name, 3);
        engine_->SwapAlphaChannel(name);
    }
    EXPECT_TRUE(Take().empty());
}

// With three bytes per pixel the size is about 1.38e19, which still fits an unsigned 64-bit number
// but is more than a vector can hold. The request therefore has to be refused without relying on
// overflow.
TEST_F(SurfaceEngineTest, ASizeBeyondAnyBlockFailsLikeAnAllocationBeforeAllocating) {
    EXPECT_THROW(engine_->CreateSurface("Huge", INT_MAX, INT_MAX, "", 0, false, 0), std::bad_alloc);
    // The exception must leave neither a name nor a half-made record behind.
    EXPECT_EQ(engine_->GetSurfaceIndex("Huge"), -1);
    EXPECT_TRUE(engine_->Surfaces.empty());
    // The nine shader planes overflow 64 bits at this size.
    EXPECT_THROW(PlaneBytes(INT_MAX, INT_MAX, 27), std::bad_alloc);
    EXPECT_EQ(PlaneBytes(4, 3, 27), 4u * 3 * 27);
}

TEST_F(SurfaceEngineTest, DeletingMovesTheLastRecordIntoTheGap) {
    Make("A", 1, 1, false, 1);
    Make("B", 1, 1, false, 2);
    Make("C", 1, 1, false, 3);
    engine_->DeleteSurface("A");
    ASSERT_EQ(engine_->Surfaces.size(), 2u);
    // "C" went from index 2 to 0, and its name has to follow; "B" in the middle stays at 1.
    EXPECT_EQ(engine_->GetSurfaceIndex("C"), 0);
    EXPECT_EQ(At(0).Tag, 3);
    EXPECT_EQ(engine_->GetSurfaceIndex("B"), 1);
    EXPECT_EQ(engine_->GetSurfaceIndex("A"), -1);

    engine_->DeleteSurface("B");  // the last one: the list only gets shorter
    ASSERT_EQ(engine_->Surfaces.size(), 1u);
    EXPECT_EQ(engine_->GetSurfaceIndex("C"), 0);

    // Unlike the other operations, deleting an unknown name gives no warning, as the empty log at
    // the end confirms. "c" does not match "C".
    engine_->DeleteSurface("Missing");
    engine_->DeleteSurface("c");
    EXPECT_EQ(engine_->Surfaces.size(), 1u);
    engine_->DeleteSurface("C");
    EXPECT_TRUE(engine_->Surfaces.empty());
    EXPECT_EQ(engine_->GetSurfaceIndex("C"), -1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SurfaceEngineTest, ASecondRecordOfANameTakesItOverAndKeepsItWhenRecordsMove) {
    // Built outside the engine and added as finished records, because CreateSurface refuses a name
    // that is taken.
    TZelSurface older = MakeSurface("A", 1, 1, "", 10, false, 0);
    TZelSurface later = MakeSurface("A", 1, 1, "", 20, false, 0);
    // These two take indexes 0 and 1, so the older "A" lands at 2 and the later one at 3. Each
    // deletion below then pulls one of them forward.
    engine_->CreateSurface("P", 1, 1, "", 1, false, 0);
    engine_->CreateSurface("Q", 1, 1, "", 2, false, 0);
    engine_->AddSurfaceRecord(std::move(older));
    engine_->AddSurfaceRecord(std::move(later));
    ASSERT_EQ(engine_->Surfaces.size(), 4u);
    EXPECT_EQ(Get("A").Tag, 20);

    // The later "A" moves to 0, then the older one to 1: the name must stay with the later record.
    engine_->DeleteSurface("P");
    EXPECT_EQ(Get("A").Tag, 20);
    engine_->DeleteSurface("Q");
    ASSERT_EQ(engine_->Surfaces.size(), 2u);
    EXPECT_EQ(Get("A").Tag, 20);

    // Deleting the name frees the later record; the older stays, unreachable by name.
    engine_->DeleteSurface("A");
    // The later record was at 0, so the older one moves there from 1. That move must not register
    // the name again.
    ASSERT_EQ(engine_->Surfaces.size(), 1u);
    EXPECT_EQ(At(0).Tag, 10);
    EXPECT_EQ(engine_->GetSurfaceIndex("A"), -1);
}

TEST_F(SurfaceEngineTest, CopyIsDeepAndCarriesEveryPlaneTheSourceHas) {
    Make("Src", 3, 2, true, 5);
    TZelSurface* src = engine_->FindSurface("Src");
    // Set directly, with 27 bytes per pixel for the shader and 3 for its work plane. The ramps
    // start at different values so that mixed-up planes would be told apart.
    src->Shader = Ramp(3 * 2 * 27, 7);
    src->ShaderWork = Ramp(3 * 2 * 3, 50);
    Make("Plain", 2, 2, false);

    engine_->CreateSurfaceAsCopy("Copy", "Src");
    engine_->CreateSurfaceAsCopy("PlainCopy", "Plain");
    EXPECT_TRUE(Take().empty());
    const TZelSurface& copy = Get("Copy");
    const TZelSurface& source = Get("Src");
    EXPECT_EQ(copy.Name, "Copy");
    // Source and tag are not carried over: a copy has an empty source and tag -2, although "Src"
    // has "src/Src" and 5.
    EXPECT_EQ(copy.Source, "");
    EXPECT_EQ(copy.Tag, -2);
    EXPECT_EQ(copy.Width, 3);
    EXPECT_EQ(copy.Height, 2);
    EXPECT_EQ(copy.Pixels, source.Pixels);
    EXPECT_EQ(copy.Alpha, source.Alpha);
    EXPECT_EQ(copy.Shader, source.Shader);
    EXPECT_EQ(copy.ShaderWork, source.ShaderWork);
    EXPECT_NE(copy.Pixels.data(), source.Pixels.data());

    // Writing to the copy proves the planes are separate: the source must still hold its ramp from
    // 1.
    engine_->FillSurfaceByValue("Copy", 0);
    EXPECT_EQ(source.Pixels, Ramp(3 * 2 * 3, 1));
    EXPECT_FALSE(Get("PlainCopy").HasAlpha());
    EXPECT_FALSE(Get("PlainCopy").Shader.has_value());
}

TEST_F(SurfaceEngineTest, FillsTouchOnlyTheirPlane) {
    Make("A", 2, 2, true);
    Make("NoAlpha", 2, 2, false);
    engine_->FillSurfaceByValue("A", 128);
    EXPECT_EQ(Get("A").Pixels, TPlane(12, 128));
    EXPECT_EQ(*Get("A").Alpha, Ramp(12, 100));

    // The colour plane is 128 throughout by now, so a stray 33 in it would be seen.
    engine_->FillAlphaChannelByValue("A", 33);
    EXPECT_EQ(*Get("A").Alpha, TPlane(12, 33));
    EXPECT_EQ(Get("A").Pixels, TPlane(12, 128));

    // Without an alpha plane the fill does nothing: it neither creates one nor warns.
    engine_->FillAlphaChannelByValue("NoAlpha", 33);
    EXPECT_FALSE(Get("NoAlpha").HasAlpha());
    EXPECT_EQ(Get("NoAlpha").Pixels, Ramp(12, 1));
    EXPECT_TRUE(Take().empty());
}

TEST_F(SurfaceEngineTest, FillAlphaChannelInARectangleExcludesRightAndBottomAndStaysOnTheSurface) {
    struct Case {
        TRect rect;
        const char* rows[3];  // "X": the pixel gets the value
    };
    // In order: a rectangle inside, two that are cut at the edges, the whole picture, one of no
    // width, two with their sides reversed, and one wholly to the right. {1, 1, 3, 2} covers
    // columns 1 and 2 of row 1; {3, 2, 10, 10} is cut down to the pixel (3, 2).
    const Case cases[] = {
        {{1, 1, 3, 2}, {"....", ".XX.", "...."}},   {{-2, -5, 1, 10}, {"X...", "X...", "X..."}},
        {{3, 2, 10, 10}, {"....", "....", "...X"}}, {{0, 0, 4, 3}, {"XXXX", "XXXX", "XXXX"}},
        {{2, 0, 2, 3}, {"....", "....", "...."}},   {{3, 0, 1, 3}, {"....", "....", "...."}},
        {{0, 2, 4, 1}, {"....", "....", "...."}},   {{5, 0, 9, 3}, {"....", "....", "...."}},
    };
    for (const Case& c : cases) {
        // In the first round there is no "A" yet, which is fine because deleting an unknown name
        // is silent.
        engine_->DeleteSurface("A");
        engine_->CreateSurface("A", 4, 3, "", 0, true, 7);
        engine_->FillAlphaChannelByValue("A", 200, c.rect);
        TPlane expected;
        // Each character stands for one pixel and so for three equal alpha bytes.
        for (const char* row : c.rows)
            for (int x = 0; x < 4; ++x) expected.insert(expected.end(), 3, row[x] == 'X' ? 200 : 7);
        EXPECT_EQ(*Get("A").Alpha, expected)
            << c.rect.Left << "," << c.rect.Top << "," << c.rect.Right << "," << c.rect.Bottom;
        EXPECT_EQ(Get("A").Pixels, TPlane(36, 0));
    }
    Make("NoAlpha", 2, 2, false);
    engine_->FillAlphaChannelByValue("NoAlpha", 1, TRect{0, 0, 2, 2});
    EXPECT_FALSE(Get("NoAlpha").HasAlpha());
    EXPECT_TRUE(Take().empty());
}

TEST_F(SurfaceEngineTest, SwapAlphaChannelExchangesThePlanesAndTwiceRestores) {
    Make("A", 2, 3, true);
    Make("NoAlpha", 2, 3, false);
    engine_->SwapAlphaChannel("A");
    EXPECT_EQ(Get("A").Pixels, Ramp(18, 100));
    EXPECT_EQ(*Get("A").Alpha, Ramp(18, 1));
    engine_->SwapAlphaChannel("A");
    EXPECT_EQ(Get("A").Pixels, Ramp(18, 1));
    EXPECT_EQ(*Get("A").Alpha, Ramp(18, 100));

    engine_->SwapAlphaChannel("NoAlpha");
    EXPECT_EQ(Get("NoAlpha").Pixels, Ramp(18, 1));
    EXPECT_FALSE(Get("NoAlpha").HasAlpha());
    EXPECT_TRUE(Take().empty());
}

TEST_F(SurfaceEngineTest, MoveBitsCopiesColourOnlyBetweenEqualSizes) {
    Make("Back", 4, 2, true);
    engine_->CreateSurface("Frame", 4, 2, "", 0, true, 255);
    // 2 x 4 has the same 24 bytes as 4 x 2, so comparing plane lengths would not be enough: width
    // and height must both match. The refusal is silent.
    engine_->CreateSurface("Small", 2, 4, "", 0, false, 0);
    engine_->MoveBits("Back", "Frame");
    EXPECT_EQ(Get("Frame").Pixels, Get("Back").Pixels);
    EXPECT_EQ(*Get("Frame").Alpha, TPlane(24, 255));

    engine_->MoveBits("Back", "Small");
    EXPECT_EQ(Get("Small").Pixels, TPlane(24, 0));
    EXPECT_TRUE(Take().empty());
}

// After each failed call the log must hold exactly one line, and at the end "A" must be the only
// surface, with its planes unchanged.
TEST_F(SurfaceEngineTest, OperationsOnMissingSurfacesWarnAndChangeNothing) {
    Make("A", 2, 2, true);
    const TZelSurface before = Get("A");
    // Not zero at the start, so the check at the end shows that GetSurfaceSize sets both outputs
    // to 0 for a missing surface.
    int w = 5, h = 5;
    // With both names missing, MoveBits reports the source alone. Both forms of
    // FillAlphaChannelByValue write the same text, which is why the rectangle form uses the name
    // "Y".
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { engine_->CreateSurfaceAsCopy("B", "X"); },
         "TZelSurfaceEngine.CreateSurfaceAsCopy(B,X) - Surface does not exists!"},
        {[&] { engine_->CreateSurfaceAsCopy("A", "A"); },
         "TZelSurfaceEngine.CreateSurfaceAsCopy(A,A) - Surface already exists!"},
        {[&] { engine_->GetSurfaceSize("X", w, h); },
         "TZelSurfaceEngine.GetSurfaceSize(X) - Surface does not exists!"},
        {[&] { engine_->FillSurfaceByValue("X", 1); },
         "TZelSurfaceEngine.FillSurfaceByValue(X,..) - Surface does not exists!"},
        {[&] { engine_->FillAlphaChannelByValue("X", 1); },
         "TZelSurfaceEngine.FillAlphaChannelByValue(X,...) - Surface does not exists!"},
        {[&] {
             engine_->FillAlphaChannelByValue("Y", 1, TRect{0, 0, 1, 1});
         },
         "TZelSurfaceEngine.FillAlphaChannelByValue(Y,...) - Surface does not exists!"},
        {[&] { engine_->SwapAlphaChannel("X"); },
         "TZelSurfaceEngine.SwapAlphaChannel(X) - Surface does not exists!"},
        {[&] { engine_->MoveBits("X", "A"); },
         "TZelSurfaceEngine.MoveBits(X,A) - Src Surface does not exists!"},
        {[&] { engine_->MoveBits("X", "Y"); },
         "TZelSurfaceEngine.MoveBits(X,Y) - Src Surface does not exists!"},
        {[&] { engine_->MoveBits("A", "Y"); },
         "TZelSurfaceEngine.MoveBits(A,Y) - Dest Surface does not exists!"},
    };
    for (const auto& [call, line] : cases) {
        call();
        // Taken after every call, so a line from one case cannot hide a missing one in the next.
        EXPECT_EQ(Take(), Lines{"Warning! " + line});
    }
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    ASSERT_EQ(engine_->Surfaces.size(), 1u);
    EXPECT_EQ(Get("A").Pixels, before.Pixels);
    EXPECT_EQ(Get("A").Alpha, before.Alpha);
}

TEST_F(SurfaceEngineTest, RotationBufferIsATransparentWorkSurface) {
    engine_->CreateRotationBuffer(800, 800);
    const TZelSurface& r = Get("__Rotation_Buffer@#__");
    EXPECT_EQ(r.Width, 800);
    EXPECT_EQ(r.Height, 800);
    // The same tag and empty source that CreateSurfaceAsCopy gives its surfaces.
    EXPECT_EQ(r.Tag, -2);
    EXPECT_EQ(r.Source, "");
    ASSERT_TRUE(r.HasAlpha());
    EXPECT_EQ(*r.Alpha, TPlane(800 * 800 * 3, 0));
}

}  // namespace
}  // namespace zel
