#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/render/PictureTestSupport.h"

namespace zel {
namespace {

using testing::TRGB;

using Weights = std::map<std::pair<int, int>, int>;  // (column, row) -> a

class Lines : public testing::PictureTest {
protected:
    // Every pixel of the surface is d in all channels, except those of the given map, each blended
    // once with Color at its a: (c * a + (255 - a) * d) >> 8 per channel, or saturated-added.
    void ExpectLine(const std::string& name, std::uint32_t color, std::uint8_t d, const Weights& weights,
                    bool add, const std::string& what) {
        const TZelSurface& s = Get(name);
        for (int y = 0; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x) {
                TRGB want = {d, d, d};
                const auto it = weights.find({x, y});
                if (it != weights.end()) {
                    const int a = it->second;
                    for (int k = 0; k < 3; ++k) {
                        const int c = static_cast<int>((color >> (8 * k)) & 0xFF);
                        want[k] = static_cast<std::uint8_t>(add ? std::min(255, d + ((c * a) >> 8))
                                                                : (c * a + (255 - a) * d) >> 8);
                    }
                }
                ASSERT_EQ(PixelAt(s, x, y), want) << what << " at " << x << "," << y;
            }
    }
};

// The horizontal line from (0, 5) to (20, 5) at Alpha 255: a = 255 on row 5 at columns 1 to 19,
// a = 128 at column 20 (weight 0.5, 127.5 halves to even), a = 0 on row 6 at columns 1 to 20
// (still one step darker); column 0 is never drawn. Reversed and steep lines draw the same.
TEST_F(Lines, HorizontalReversedAndSteepLinesPixelByPixel) {
    Weights horizontal, vertical;
    for (int u = 1; u <= 20; ++u) {
        horizontal[{u, 5}] = u == 20 ? 128 : 255;
        horizontal[{u, 6}] = 0;
        vertical[{5, u}] = u == 20 ? 128 : 255;
        vertical[{6, u}] = 0;
    }
    struct Case {
        double x1, y1, x2, y2;
        const Weights* want;
    };
    const std::uint32_t color = 0x204080;  // red 0x80, green 0x40, blue 0x20
    for (const Case c : {Case{0, 5, 20, 5, &horizontal}, Case{20, 5, 0, 5, &horizontal},
                         Case{5, 0, 5, 20, &vertical}, Case{5, 20, 5, 0, &vertical}}) {
        engine_->DeleteSurface("S");
        Make("S", 24, 24, {100, 100, 100}, 255);
        engine_->DrawLine("S", 255, c.x1, c.y1, c.x2, c.y2, color);
        ExpectLine("S", color, 100, *c.want, false,
                   std::to_string(c.x1) + "," + std::to_string(c.y1) + " to " + std::to_string(c.x2) + "," +
                       std::to_string(c.y2));
    }
    // Additive: white at full weight over black gives 254; weight 0 adds nothing.
    Make("A", 24, 24, {0, 0, 0}, 255);
    engine_->DrawLineAdd("A", 255, 0, 5, 20, 5, 0xFFFFFF);
    ExpectLine("A", 0xFFFFFF, 0, horizontal, true, "add");
    EXPECT_EQ(PixelAt(Get("A"), 3, 5), (TRGB{254, 254, 254}));
    EXPECT_TRUE(Warnings().empty());
}

// A line of gradient 0.5 with fractional end points: the end points' gaps, the split of each
// column between two rows, and the weights rounded halves to even.
TEST_F(Lines, SlopedLineWeights) {
    // From (1.25, 2) to (5.25, 4): first end column 1 at ye = 1.875 with gap 0.25, second end
    // column 5 at ye = 3.875 with gap 0.25, columns 2 to 4 from 2.375 in steps of 0.5.
    const Weights want = {{{1, 1}, 8},  {{1, 2}, 56}, {{5, 3}, 8},   {{5, 4}, 56},  {{2, 2}, 159},
                          {{2, 3}, 96}, {{3, 2}, 32}, {{3, 3}, 223}, {{4, 3}, 159}, {{4, 4}, 96}};
    Make("S", 8, 7, {0, 0, 0}, 255);
    engine_->DrawLine("S", 255, 1.25, 2, 5.25, 4, 0xFFFFFF);
    ExpectLine("S", 0xFFFFFF, 0, want, false, "sloped");
    // Alpha scales the weights: at Alpha 253 the full-weight pixels get a = 253 and the end points
    // (weight 0.5) Round(126.5) = 126, halves to even.
    Make("T", 8, 7, {0, 0, 0}, 255);
    engine_->DrawLine("T", 253, 2, 3, 5, 3, 0xFFFFFF);
    ExpectLine("T", 0xFFFFFF, 0,
               {{{2, 3}, 126},
                {{2, 4}, 0},
                {{3, 3}, 253},
                {{3, 4}, 0},
                {{4, 3}, 253},
                {{4, 4}, 0},
                {{5, 3}, 126},
                {{5, 4}, 0}},
               false, "alpha 253");
}

// Lines reaching far off the picture draw the same pixels on it, without walking the columns
// outside; a non-finite coordinate or a line of length 0 draws nothing; row 0 and column 0 are
// never drawn.
TEST_F(Lines, FarOffAndDegenerateLines) {
    Weights throughRow5;
    for (int u = 1; u <= 15; ++u) {
        throughRow5[{u, 5}] = 255;
        throughRow5[{u, 6}] = 0;
    }
    Weights endingAt10 = throughRow5;
    for (int u = 11; u <= 15; ++u) endingAt10.erase({u, 5}), endingAt10.erase({u, 6});
    endingAt10[{10, 5}] = 128;
    struct Case {
        double x1, y1, x2, y2;
        Weights want;
    };
    const Case cases[] = {
        {0, 5, 1e15, 5, throughRow5}, {-1e15, 5, 10, 5, endingAt10}, {-1e300, 5, 1e300, 5, throughRow5},
        {10, 10, 10, 10, {}},         {NAN, 5, 10, 5, {}},           {0, 5, INFINITY, 5, {}},
        {0, -INFINITY, 10, 5, {}},    {0, 5, 10, NAN, {}},
    };
    for (const Case& c : cases) {
        engine_->DeleteSurface("S");
        Make("S", 16, 16, {100, 100, 100}, 255);
        engine_->DrawLine("S", 255, c.x1, c.y1, c.x2, c.y2, 0xFFFFFF);
        ExpectLine("S", 0xFFFFFF, 100, c.want, false, std::to_string(c.x1) + " to " + std::to_string(c.x2));
    }
    // A diagonal through the corner touches neither row 0 nor column 0.
    Make("D", 16, 16, {100, 100, 100}, 255);
    engine_->DrawLine("D", 255, -5, -5, 20, 20, 0xFFFFFF);
    engine_->DrawLineAdd("D", 255, -3, 10, 10, -3, 0xFFFFFF);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(PixelAt(Get("D"), k, 0), (TRGB{100, 100, 100})) << k;
        EXPECT_EQ(PixelAt(Get("D"), 0, k), (TRGB{100, 100, 100})) << k;
    }
    EXPECT_EQ(PixelAt(Get("D"), 7, 7), (TRGB{254, 254, 254}));
}

// An opaque rectangle stores (c * 255) >> 8; Right and Bottom are exclusive; the rectangle is cut
// to the surface; Color's lowest byte is red.
TEST_F(Lines, RectangleBlendsItsClippedArea) {
    struct Case {
        TRect rect;
        std::uint32_t color;
        std::uint8_t alpha;
        TRect filled;
        TRGB inside;
    };
    const Case cases[] = {
        {{10, 20, 30, 25}, 0xFFFFFF, 255, {10, 20, 30, 25}, {254, 254, 254}},
        {{-10, -10, 5, 5}, 0xFFFFFF, 255, {0, 0, 5, 5}, {254, 254, 254}},
        {{90, 95, 200, 300}, 0xFFFFFF, 255, {90, 95, 100, 100}, {254, 254, 254}},
        // (c * 128 + 127 * 100) >> 8 per channel: red 0xFF gives 177, green 0x80 113, blue 0 49.
        {{1, 1, 3, 3}, 0x0080FF, 128, {1, 1, 3, 3}, {177, 113, 49}},
        {{30, 30, 30, 40}, 0xFFFFFF, 255, {0, 0, 0, 0}, {}},
        {{30, 30, 20, 40}, 0xFFFFFF, 255, {0, 0, 0, 0}, {}},
        {{200, 200, 300, 300}, 0xFFFFFF, 255, {0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        engine_->DeleteSurface("S");
        Make("S", 100, 100, {100, 100, 100}, 77);
        engine_->DrawRectangle("S", &c.rect, c.color, c.alpha);
        const TZelSurface& s = Get("S");
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const bool in =
                    x >= c.filled.Left && x < c.filled.Right && y >= c.filled.Top && y < c.filled.Bottom;
                ASSERT_EQ(PixelAt(s, x, y), (in ? c.inside : TRGB{100, 100, 100}))
                    << c.rect.Left << "," << c.rect.Top << " at " << x << "," << y;
            }
        EXPECT_EQ(*s.Alpha, TPlane(100 * 100 * 3, 77));
    }
}

// A 41 x 30 box from a 100 x 80 frame picture: 40 x 30 pixels made of the picture's four corners
// of 20 x 15 pixels each; the odd last column is not drawn; the middle of the picture is left out.
TEST_F(Lines, CornersMakeABoxOfAnySize) {
    TZelSurface& frame = Make("Frame", 100, 80, {0, 0, 0}, 255);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            SetPixel(frame, x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 1});
    Make("Box", 60, 50, {222, 222, 222}, 255);
    engine_->DrawCorners("Frame", "Box", 5, 7, 41, 30, 255, 0, 0);
    const TZelSurface& box = Get("Box");
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x) {
            TRGB want = {222, 222, 222};
            const int bx = x - 5, by = y - 7;
            if (bx >= 0 && bx < 40 && by >= 0 && by < 30)
                want = {static_cast<std::uint8_t>(bx < 20 ? bx : 60 + bx),
                        static_cast<std::uint8_t>(by < 15 ? by : 50 + by), 1};
            ASSERT_EQ(PixelAt(box, x, y), want) << x << "," << y;
        }
    // The global alpha reaches the four blits: white at Alpha 128 over black gives 126 (reference
    // arithmetic).
    engine_->BlendPath = TBlendPath::Reference;
    Make("White", 10, 10, {255, 255, 255}, 255);
    Make("Black", 10, 10, {0, 0, 0}, 255);
    engine_->DrawCorners("White", "Black", 0, 0, 10, 10, 128, 0, 0);
    EXPECT_EQ(PixelAt(Get("Black"), 9, 9), (TRGB{126, 126, 126}));
    // Width or Height below 2 draws nothing and logs nothing.
    const TPlane before = Get("Box").Pixels;
    engine_->DrawCorners("Frame", "Box", 5, 7, 1, 30, 255, 0, 0);
    engine_->DrawCorners("Frame", "Box", 5, 7, 41, 1, 255, 0, 0);
    EXPECT_EQ(Get("Box").Pixels, before);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(Lines, MissingSurfacesAndEmptyCalls) {
    const TRect r{0, 0, 5, 5};
    // Without a rectangle or at Alpha 0 nothing is looked up, so nothing is logged.
    engine_->DrawRectangle("Nowhere", nullptr, 0xFFFFFF, 255);
    engine_->DrawRectangle("Nowhere", &r, 0xFFFFFF, 0);
    EXPECT_TRUE(Warnings().empty());
    engine_->DrawRectangle("Nowhere", &r, 0xFFFFFF, 255);
    engine_->DrawLine("Nowhere", 255, 0, 0, 5, 5, 0xFFFFFF);
    engine_->DrawLineAdd("Nowhere", 255, 0, 0, 5, 5, 0xFFFFFF);
    Make("Here", 4, 4, {0, 0, 0}, 255);
    engine_->DrawCorners("Nowhere", "Here", 0, 0, 4, 4, 255, 0, 0);
    engine_->DrawCorners("Here", "Nowhere", 0, 0, 4, 4, 255, 0, 0);
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{
                  "TZelSurfaceEngine.DrawRectangle(Nowhere,...) - Surface does not exists!",
                  "TZelSurfaceEngine.DrawLine(Nowhere,...) - Surface does not exists!",
                  "TZelSurfaceEngine.DrawLineAdd(Nowhere,...) - Surface does not exists!",
                  "TZelSurfaceEngine.DrawCorners(Nowhere,Here,...) - Src Surface does not exists!",
                  "TZelSurfaceEngine.DrawCorners(Here,Nowhere,...) - Dest Surface does not exists!",
              }));
}

}  // namespace
}  // namespace zel
