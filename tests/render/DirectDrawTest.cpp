/*
 * Checks pixel format analysis, colour packing, clipping and presentation through a headless
 * display and window, so results can be read back from surface memory and from the last frame
 * shown. The first tests call the free functions on plain values and buffers. The fixture tests
 * share one presenter and follow its life: InitDirectDraw, AnalyzePixelFormat for the channel
 * layout, drawing into Back, DDrawBackToPrimary, then DDrawRelease. Pictures are drawn after the
 * format has been analysed, because their conversion uses that layout. Log lines are compared as
 * exact text, so their wording is part of what is tested.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/ZelDisplayHeadless.h"
#include "platform/ZelFiles.h"
#include "platform/ZelWindowHeadless.h"
#include "render/ZelDirectDraw.h"
#include "render/ZelPngCodec.h"
#include "render/ZelSurfaceEngine.h"
#include "tests/core/CapturedLog.h"

namespace zel {
namespace {

// Sets the RGB flag, the depth and the three masks; other fields of the struct stay as its default
// initialisation leaves them.
TDDPixelFormat Format(std::uint32_t bits, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    TDDPixelFormat f;
    f.Flags = kPixelFormatRGB;
    f.RGBBitCount = bits;
    f.RBitMask = r;
    f.GBitMask = g;
    f.BBitMask = b;
    return f;
}

// Red has five bits from bit 11, green six from bit 5 and blue five from bit 0, so white is
// 0xFFFF.
const TDDPixelFormat kR5G6B5 = Format(16, 0xF800, 0x07E0, 0x001F);
// Bit 15 belongs to no channel here, so full red is 0x7C00 rather than 0xF800, and green has five
// bits like the others.
const TDDPixelFormat kX1R5G5B5 = Format(16, 0x7C00, 0x03E0, 0x001F);
const TDDPixelFormat kX8R8G8B8 = Format(32, 0x00FF0000, 0x0000FF00, 0x000000FF);
// Red sits in the lowest byte, the reverse of the format above; it catches code that assumes blue
// comes first.
const TDDPixelFormat kX8B8G8R8 = Format(32, 0x000000FF, 0x0000FF00, 0x00FF0000);

// A shift is the position of a mask's lowest set bit, and for 16-bit formats the count is the
// number of set bits: 0x07E0 gives shift 5 and 6 bits. The name lists the channels from the lowest
// bits upwards, so the masks of R5G6B5 are called "B5G6R5".
TEST(DirectDrawFormat, AnalyzePixelFormatTable) {
    struct Case {
        TDDPixelFormat Format;
        int RShift, GShift, BShift, RBits, GBits, BBits;
        const char* Name;
    };
    const Case cases[] = {
        {kR5G6B5, 11, 5, 0, 5, 6, 5, "B5G6R5"},
        {kX1R5G5B5, 10, 5, 0, 5, 5, 5, "B5G5R5"},
        {kX8R8G8B8, 16, 8, 0, 8, 8, 8, "B8G8R8"},
        {kX8B8G8R8, 0, 8, 16, 8, 8, 8, "R8G8B8"},
        // 24 bits per pixel are described like 32: shifts from the masks, every count 8.
        {Format(24, 0xFF0000, 0xFF00, 0xFF), 16, 8, 0, 8, 8, 8, "B8G8R8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TZelChannelLayout l = AnalyzePixelFormat(c.Format);
        EXPECT_EQ(l.RShift, c.RShift);
        EXPECT_EQ(l.GShift, c.GShift);
        EXPECT_EQ(l.BShift, c.BShift);
        EXPECT_EQ(l.RBits, c.RBits);
        EXPECT_EQ(l.GBits, c.GBits);
        EXPECT_EQ(l.BBits, c.BBits);
        EXPECT_EQ(l.FormatName, c.Name);
        EXPECT_EQ(l.FormatName.size(), 6u);
    }
}

// The expected values are what shifting each channel down to its bit count and then up to its
// place gives. For (8, 4, 8) in R5G6B5, 8 >> 3 = 1, 4 >> 2 = 1 and 8 >> 3 = 1, so the value is
// 0x0800 + 0x0020 + 0x0001 = 0x0821.
TEST(DirectDrawFormat, PixelValueTable) {
    struct Case {
        TDDPixelFormat Format;
        std::uint8_t R, G, B;
        std::uint32_t Value;
    };
    const Case cases[] = {
        {kR5G6B5, 255, 255, 255, 0xFFFF},
        {kR5G6B5, 8, 4, 8, 0x0821},
        {kR5G6B5, 255, 0, 0, 0xF800},
        {kX1R5G5B5, 255, 0, 0, 0x7C00},
        {kX1R5G5B5, 0, 255, 8, 0x03E1},
        {kX8R8G8B8, 0x12, 0x34, 0x56, 0x00123456},
        {kX8B8G8R8, 0x12, 0x34, 0x56, 0x00563412},
    };
    for (const Case& c : cases) {
        const TZelChannelLayout l = AnalyzePixelFormat(c.Format);
        // The int casts make a failure print numbers, since a std::uint8_t goes to a stream as a
        // character.
        EXPECT_EQ(DDrawPixelValue(c.R, c.G, c.B, c.Format.RGBBitCount, l), c.Value)
            << l.FormatName << " (" << int(c.R) << ", " << int(c.G) << ", " << int(c.B) << ")";
    }
}

// The conversion loop on plain buffers: every depth other than 16 and 32 writes nothing.
TEST(DirectDrawFormat, CopyWritesOnlySixteenAndThirtyTwoBits) {
    const std::vector<std::uint8_t> rgb = {255, 255, 255, 8, 4, 8};
    const TZelRGBView src{rgb.data(), 2, 1};
    for (std::uint32_t bits : {8u, 16u, 24u, 32u}) {
        // The buffer is twice the 8 bytes of the row and filled with 0xAA, so a write past the row
        // shows up as well as a write at a depth that must leave the memory alone.
        std::vector<std::uint8_t> target(16, 0xAA);
        // The width is the number of whole pixels in 8 bytes: 8, 4, 2 and 2 for the four depths.
        // The two source pixels therefore fit at each depth, and clipping cannot be the reason
        // that nothing is written.
        const TDisplayLock lock{target.data(), 8, static_cast<int>(8 / std::max(1u, bits / 8)), 1};
        // At 8 and 24 bits the masks stay those of the 32-bit format and just the depth differs,
        // so the depth alone decides whether pixels are written.
        TDDPixelFormat f = bits == 16 ? kR5G6B5 : kX8R8G8B8;
        f.RGBBitCount = bits;
        CopyPixelsToDDraw(src, lock, bits, AnalyzePixelFormat(f), 0, 0, {0, 0, 2, 1});
        std::vector<std::uint8_t> expected(16, 0xAA);
        if (bits == 16) {
            // 0xFFFF and then 0x0821 with its low byte first; the remaining bytes must still be
            // 0xAA.
            expected[0] = 0xFF, expected[1] = 0xFF, expected[2] = 0x21, expected[3] = 0x08;
        } else if (bits == 32) {
            // Blue comes first in memory, and the unused fourth byte is written as 0 instead of
            // keeping its 0xAA.
            const std::uint8_t px[8] = {0xFF, 0xFF, 0xFF, 0, 8, 4, 8, 0};
            std::memcpy(expected.data(), px, 8);
        }
        EXPECT_EQ(target, expected) << bits << " bits";
    }
}

// The position goes in and out by reference, and the rectangle comes back in source coordinates
// with exclusive right and bottom edges. A surface placed at (-10, -20) loses 10 columns and 20
// rows, so its rectangle starts at (10, 20) and the position becomes (0, 0). At 790 of 800, ten
// columns remain.
TEST(DirectDrawClip, ClipTable) {
    struct Case {
        const char* What;
        int SurfW, SurfH;
        // False passes a null rectangle, which stands for the whole surface.
        bool HasRect;
        TRect Src;
        int X, Y, TargetW, TargetH;
        // A surface that starts exactly at the right edge still counts as drawn, with a rectangle
        // of zero width; one pixel further the answer is false. Callers must therefore cope with
        // an empty rectangle after a true result.
        bool Draws;
        TRect R;
        int OutX, OutY;
    };
    const Case cases[] = {
        {"whole frame", 800, 600, false, {}, 0, 0, 800, 600, true, {0, 0, 800, 600}, 0, 0},
        {"left and top outside", 800, 600, false, {}, -10, -20, 800, 600, true, {10, 20, 800, 600}, 0, 0},
        {"right and bottom outside", 100, 100, false, {}, 790, 595, 800, 600, true, {0, 0, 10, 5}, 790, 595},
        {"just fits", 100, 100, false, {}, 700, 500, 800, 600, true, {0, 0, 100, 100}, 700, 500},
        {"at the right edge: empty", 100, 100, false, {}, 800, 0, 800, 600, true, {0, 0, 0, 100}, 800, 0},
        {"past the right edge", 100, 100, false, {}, 801, 0, 800, 600, false, {}, 0, 0},
        {"past the left edge", 100, 100, false, {}, -101, 0, 800, 600, false, {}, 0, 0},
        {"rectangle cut to the surface",
         100,
         100,
         true,
         {50, 50, 150, 150},
         0,
         0,
         800,
         600,
         true,
         {50, 50, 100, 100},
         0,
         0},
        {"inverted rectangle", 100, 100, true, {60, 0, 50, 10}, 0, 0, 800, 600, false, {}, 0, 0},
        {"far outside", 100, 100, false, {}, 2147483000, -2147483000, 800, 600, false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Copies, because the clipping moves the position it is given and the table is const.
        int x = c.X, y = c.Y;
        TRect r;
        const bool draws =
            ClipToDDrawTarget(c.SurfW, c.SurfH, c.HasRect ? &c.Src : nullptr, x, y, c.TargetW, c.TargetH, r);
        EXPECT_EQ(draws, c.Draws);
        // When nothing is drawn the table holds no meaningful rectangle or position, so the
        // outputs are compared just when both sides say that something is drawn.
        if (draws && c.Draws) {
            EXPECT_EQ(r, c.R);
            EXPECT_EQ(x, c.OutX);
            EXPECT_EQ(y, c.OutY);
        }
    }
}

// A presentation over the headless display and window, the window's client area at (100, 100).
class DirectDrawHeadless : public ::testing::Test {
protected:
    // The window is 800 x 600 at (100, 100), which is where the expected window rectangle up to
    // (900, 700) comes from. A failed assertion here keeps the test body from running without a
    // window.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(window_.Create("Quenlow", 800, 600, error));
        window_.SetStyle(TWindowStyle::Windowed, 100, 100);
    }

    // Valid between a successful InitDirectDraw and DDrawRelease; outside that span Back is null.
    // The downcast relies on the headless display handing out THeadlessSurface objects.
    THeadlessSurface& Back() { return *static_cast<THeadlessSurface*>(dd_.Back); }
    // Rows are Pitch() bytes apart, which need not equal the width times the pixel size. memcpy
    // reads the value without depending on the alignment or type of the byte buffer.
    std::uint32_t Pixel32(int x, int y) {
        std::uint32_t v;
        std::memcpy(&v, Back().Memory().data() + y * Back().Pitch() + x * 4, 4);
        return v;
    }
    std::uint16_t Pixel16(int x, int y) {
        std::uint16_t v;
        std::memcpy(&v, Back().Memory().data() + y * Back().Pitch() + x * 2, 2);
        return v;
    }

    // Members are built in this order and destroyed in reverse, so the log capture is in place
    // before the engine, window and display exist and outlasts them.
    testing::CapturedLog log_;
    TZelSurfaceEngine engine_;
    THeadlessWindow window_;
    THeadlessDisplay display_;
    // Holds on to the engine and the display, so it has to be declared after both.
    TZelDirectDraw dd_{engine_, display_};
    std::string error_;
};

TEST_F(DirectDrawHeadless, FullScreenSetUpAndPresentAtOrigin) {
    ASSERT_TRUE(dd_.InitDirectDraw(&window_, 800, 600, 16, 1, error_));
    EXPECT_EQ(error_, "");
    // The global pointer refers to the display that was passed in, not to another object.
    EXPECT_EQ(dd_.GlobalDirectDraw, &display_);
    ASSERT_NE(dd_.Primary, nullptr);
    ASSERT_NE(dd_.Back, nullptr);
    dd_.AnalyzePixelFormat();
    EXPECT_EQ(dd_.PixelFormat.RGBBitCount, 16u);
    EXPECT_EQ(dd_.FormatName, "B5G6R5");

    // A 2 x 1 picture of (255, 255, 255) and (8, 4, 8) at (3, 2).
    const std::vector<std::uint8_t> rgb = {255, 255, 255, 8, 4, 8};
    dd_.DrawPixelsToDDrawSurface({rgb.data(), 2, 1}, dd_.Back, 3, 2, nullptr);
    EXPECT_EQ(Pixel16(3, 2), 0xFFFF);
    EXPECT_EQ(Pixel16(4, 2), 0x0821);
    // The picture is two pixels wide, so the third position keeps the zero of the fresh back
    // buffer.
    EXPECT_EQ(Pixel16(5, 2), 0);

    dd_.DDrawBackToPrimary(1);
    // Full screen presents at the origin although the window's client area lies at (100, 100).
    EXPECT_EQ(display_.LastTarget(), (TDisplayRect{0, 0, 800, 600}));
    EXPECT_EQ(display_.LastFrame().Width, 800);
    EXPECT_EQ(log_.Hints().back(), "TZelSurfaceEngine.InitDirectDraw for full screen - Done");
    EXPECT_TRUE(log_.Errors().empty());

    // Releasing clears the three pointers and closes the display, so Back() and the pixel helpers
    // must not be used after this.
    dd_.DDrawRelease();
    EXPECT_EQ(dd_.GlobalDirectDraw, nullptr);
    EXPECT_EQ(dd_.Back, nullptr);
    EXPECT_EQ(dd_.Primary, nullptr);
    EXPECT_FALSE(display_.IsOpen());
    EXPECT_EQ(log_.Hints().back(), "TZelSurfaceEngine.DDrawRelease - Done");
}

TEST_F(DirectDrawHeadless, WindowedIgnoresDepthAndBlitsIntoWindowRect) {
    // The depth in windowed mode comes from the desktop, so this has to be set before the set-up.
    // The 16 bits and the 640 x 480 passed below leave no trace in the format or in the size of
    // the back buffer.
    display_.Options().DesktopFormat = {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    ASSERT_TRUE(dd_.InitDirectDraw(&window_, 640, 480, 16, 0, error_));
    dd_.AnalyzePixelFormat();
    EXPECT_EQ(dd_.FormatName, "B8G8R8");
    EXPECT_EQ(dd_.Back->Width(), 800);
    EXPECT_EQ(dd_.Back->Height(), 600);
    EXPECT_EQ(dd_.WindowRect, (TRect{100, 100, 900, 700}));

    const std::vector<std::uint8_t> rgb = {0x12, 0x34, 0x56};
    dd_.DrawPixelsToDDrawSurface({rgb.data(), 1, 1}, dd_.Back, 0, 0, nullptr);
    EXPECT_EQ(Pixel32(0, 0), 0x00123456u);
    dd_.DDrawBackToPrimary(0);
    EXPECT_EQ(display_.LastTarget(), (TDisplayRect{100, 100, 900, 700}));
    // The frame is packed as three bytes a pixel in the order red, green, blue. The size is
    // asserted first because the lines below index into it.
    ASSERT_EQ(display_.LastFrame().Pixels.size(), 800u * 600u * 3u);
    EXPECT_EQ(display_.LastFrame().Pixels[0], 0x12);
    EXPECT_EQ(display_.LastFrame().Pixels[1], 0x34);
    EXPECT_EQ(display_.LastFrame().Pixels[2], 0x56);
    EXPECT_EQ(log_.Hints().back(), "TZelSurfaceEngine.InitDirectDraw for windowed mode - Done");

    // A move is followed in windowed mode only.
    window_.SetStyle(TWindowStyle::Windowed, 40, 30);
    dd_.UpdateWindowRect(&window_, 1);
    EXPECT_EQ(dd_.WindowRect, (TRect{100, 100, 900, 700}));
    // The size stays 800 x 600, so the move to (40, 30) puts the right and bottom edges at 840 and
    // 630.
    dd_.UpdateWindowRect(&window_, 0);
    EXPECT_EQ(dd_.WindowRect, (TRect{40, 30, 840, 630}));
}

TEST_F(DirectDrawHeadless, LastFrameWrittenAsPNG) {
    ASSERT_TRUE(dd_.InitDirectDraw(&window_, 800, 600, 16, 1, error_));
    dd_.AnalyzePixelFormat();
    // Channels that 5 and 6 bits keep exactly once spread back to 8 bits: 0, 255, and 132 (five
    // bits 10000) and 130 (six bits 100000).
    std::vector<std::uint8_t> rgb(800 * 600 * 3, 0);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        const std::size_t pixel = i / 3;
        // Red repeats every 3 pixels, green every second row and blue every 7 pixels. As 800 is a
        // multiple of neither 3 nor 7, neighbouring rows differ, and a shifted row or swapped
        // channels would show. In five bits 132 becomes 16, which spreads back to 16 * 8 + 16 / 4
        // = 132.
        rgb[i] = pixel % 3 == 0 ? 255 : pixel % 3 == 1 ? 132 : 0;
        rgb[i + 1] = (pixel / 800) % 2 == 0 ? 130 : 255;
        rgb[i + 2] = pixel % 7 == 0 ? 132 : 0;
    }
    dd_.DrawPixelsToDDrawSurface({rgb.data(), 800, 600}, dd_.Back, 0, 0, nullptr);
    dd_.DDrawBackToPrimary(1);
    // The process id keeps test runs at the same time from writing the same file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("quenlow_frame_" + std::to_string(::getpid()) + ".png"))
            .string();
    ASSERT_TRUE(WriteFrameAsPNG(display_.LastFrame(), file));
    const std::vector<std::uint8_t> data = ReadWholeFile(file);
    // Removed before the picture is checked, so a failed check leaves no file behind.
    std::filesystem::remove(file);
    TPngPicture png;
    ASSERT_TRUE(DecodePng(data, png));
    EXPECT_EQ(png.Width, 800);
    EXPECT_EQ(png.Height, 600);
    // Colour type 2 is truecolour without alpha in the PNG standard.
    EXPECT_EQ(png.ColorType, 2);
    // Comparing to a bool keeps two vectors of 1,440,000 bytes out of the failure message.
    EXPECT_TRUE(png.Rgb == rgb);
    // An empty frame and a folder that does not exist are both reported by the return value.
    EXPECT_FALSE(WriteFrameAsPNG(TDisplayFrame{}, file));
    EXPECT_FALSE(WriteFrameAsPNG(display_.LastFrame(), "/nonexistent-folder/frame.png"));
}

TEST_F(DirectDrawHeadless, ClipsAtTheBackBufferEdges) {
    // The size of the back buffer is taken from these fields at set-up, so they are set before
    // InitDirectDraw.
    dd_.BackWidth = 3;
    dd_.BackHeight = 3;
    ASSERT_TRUE(dd_.InitDirectDraw(&window_, 800, 600, 32, 0, error_));
    dd_.AnalyzePixelFormat();
    // A 4 x 3 picture whose pixel (i, j) has red 10 * i + j.
    std::vector<std::uint8_t> rgb(4 * 3 * 3, 0);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 4; ++i) rgb[(j * 4 + i) * 3] = static_cast<std::uint8_t>(10 * i + j);
    }
    dd_.DrawPixelsToDDrawSurface({rgb.data(), 4, 3}, dd_.Back, -1, 1, nullptr);
    // Column 0 of the picture is cut on the left, row 2 at the bottom: pixel (i, j) lands on
    // (i - 1, j + 1).
    const std::uint32_t expected[3][3] = {
        {0, 0, 0},
        {10u << 16, 20u << 16, 30u << 16},
        {11u << 16, 21u << 16, 31u << 16},
    };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(Pixel32(x, y), expected[y][x]) << x << ", " << y;
    }
}

TEST_F(DirectDrawHeadless, DesktopOfAnotherDepthSetsUpButWritesNothing) {
    for (int bits : {24, 8}) {
        SCOPED_TRACE(bits);
        // The 8-bit desktop has no channel masks at all, so the analysis must also get through
        // masks of zero.
        display_.Options().DesktopFormat = {bits, bits == 24 ? 0xFF0000u : 0u, bits == 24 ? 0xFF00u : 0u,
                                            bits == 24 ? 0xFFu : 0u, 0};
        ASSERT_TRUE(dd_.InitDirectDraw(&window_, 800, 600, 32, 0, error_));
        dd_.AnalyzePixelFormat();
        // A non-zero fill, so that a single written byte would break the check for zeros below.
        const std::vector<std::uint8_t> rgb(800 * 600 * 3, 0x7F);
        dd_.DrawPixelsToDDrawSurface({rgb.data(), 800, 600}, dd_.Back, 0, 0, nullptr);
        EXPECT_EQ(std::count(Back().Memory().begin(), Back().Memory().end(), 0), Back().Memory().size());
        // Released inside the loop so that the next depth starts from a presenter that is not set
        // up.
        dd_.DDrawRelease();
    }
}

TEST_F(DirectDrawHeadless, ConvertsTheNamedSurfaceIntoTheBackBuffer) {
    engine_.CreateSurface("MemorySurface", 800, 600, "", 0, true, 255);
    // The value goes into each colour channel, which is why the pixels read back as 0x00404040.
    engine_.FillSurfaceByValue("MemorySurface", 0x40);
    ASSERT_TRUE(dd_.InitDirectDraw(&window_, 800, 600, 32, 1, error_));
    dd_.AnalyzePixelFormat();
    dd_.DrawToDDrawBack("MemorySurface", 0, 0, nullptr);
    EXPECT_EQ(Pixel32(0, 0), 0x00404040u);
    EXPECT_EQ(Pixel32(799, 599), 0x00404040u);
    // Only the rectangle's part, at the given point.
    engine_.FillSurfaceByValue("MemorySurface", 0xC0);
    // The right and bottom edges are exclusive: 10 x 10 pixels land on columns 100 to 109 and rows
    // 50 to 59. The pixels at 99 and 110 must keep the earlier fill.
    const TRect part{10, 10, 20, 20};
    dd_.DrawToDDrawBack("MemorySurface", 100, 50, &part);
    EXPECT_EQ(Pixel32(100, 50), 0x00C0C0C0u);
    EXPECT_EQ(Pixel32(109, 59), 0x00C0C0C0u);
    EXPECT_EQ(Pixel32(110, 59), 0x00404040u);
    EXPECT_EQ(Pixel32(99, 50), 0x00404040u);
    EXPECT_TRUE(log_.Warnings().empty());
    dd_.DrawToDDrawBack("Missing", 0, 0, nullptr);
    EXPECT_EQ(log_.Warnings(),
              std::vector<std::string>{
                  "TZelSurfaceEngine.DrawToDDrawSurface(Missing,...) - Surface does not exists!"});
}

TEST_F(DirectDrawHeadless, NoBackBufferWritesNothingAndLogsNothing) {
    engine_.CreateSurface("MemorySurface", 800, 600, "", 0, true, 255);
    // Counted after the surface is created, so lines logged by the engine do not disturb the
    // comparison.
    const std::size_t lines = log_.Errors().size() + log_.Warnings().size() + log_.Hints().size();
    dd_.DrawToDDrawBack("MemorySurface", 0, 0, nullptr);
    dd_.DrawToDDrawBack("Missing", 0, 0, nullptr);  // the missing target is seen first
    EXPECT_EQ(log_.Errors().size() + log_.Warnings().size() + log_.Hints().size(), lines);
    dd_.DDrawBackToPrimary(1);  // nothing set up: no primary, one error line
    EXPECT_EQ(display_.Presents(), 0);
    EXPECT_EQ(log_.Errors(), std::vector<std::string>{"TZelSurfaceEngine.DDrawBackToPrimary"});
}

TEST_F(DirectDrawHeadless, FailingStepsReturnFalseWithTheirLines) {
    struct Case {
        const char* What;
        int FullScreen;
        // A pointer to the option that makes one step of the set-up fail, so one loop can switch
        // on a different failure for each case.
        bool THeadlessDisplayOptions::*Fail;
        const char* Error;  // null: "Failed : " and the step's text, which is also the error text
    };
    const Case cases[] = {
        {"full screen, device", 1, &THeadlessDisplayOptions::FailOpen, nullptr},
        {"full screen, mode", 1, &THeadlessDisplayOptions::FailMode, nullptr},
        {"full screen, primary", 1, &THeadlessDisplayOptions::FailPrimary, nullptr},
        // The set-up without a back buffer fails too.
        {"full screen, back buffer", 1, &THeadlessDisplayOptions::FailBack, nullptr},
        {"window, device", 0, &THeadlessDisplayOptions::FailOpen,
         "TZelSurfaceEngine.InitDirectDraw - Direct Draw Create Failed"},
        {"window, mode", 0, &THeadlessDisplayOptions::FailMode,
         "TZelSurfaceEngine.InitDirectDraw - Set Cooperative Level Failed"},
        {"window, primary", 0, &THeadlessDisplayOptions::FailPrimary, nullptr},
        {"window, back buffer", 0, &THeadlessDisplayOptions::FailBack, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // A new display and presenter for each case, so no failure option or half-finished set-up
        // carries over to the next.
        THeadlessDisplay display;
        display.Options().*c.Fail = true;
        display.Options().FailText = c.What;
        TZelDirectDraw dd(engine_, display);
        const std::size_t errors = log_.Errors().size();
        const std::size_t hints = log_.Hints().size();
        // Starts with old text to show that a failed set-up does not leave it: it is replaced by
        // the step's text, or emptied where the log has a fixed line.
        std::string error = "old";
        EXPECT_FALSE(dd.InitDirectDraw(&window_, 800, 600, 32, c.FullScreen, error));
        const std::vector<std::string> lines = log_.Errors();
        // The log is shared by the cases, so the count is relative; exactly one error line is
        // added by each failure.
        ASSERT_EQ(lines.size(), errors + 1);
        if (c.Error) {
            EXPECT_EQ(lines.back(), c.Error);
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(lines.back(), std::string("TZelSurfaceEngine.InitDirectDraw - Failed : ") + c.What);
            EXPECT_EQ(error, c.What);
        }
        EXPECT_EQ(log_.Hints().size(), hints);
        // Releasing after a failed set-up must work too and leave the global pointer null.
        dd.DDrawRelease();
        EXPECT_EQ(dd.GlobalDirectDraw, nullptr);
    }
}

TEST_F(DirectDrawHeadless, FullScreenWithoutSuchDepthFails) {
    EXPECT_FALSE(dd_.InitDirectDraw(&window_, 800, 600, 24, 1, error_));
    EXPECT_FALSE(error_.empty());
    // The wording of the reason is left open; the log line must carry the same text that the
    // caller receives.
    EXPECT_EQ(log_.Errors(),
              std::vector<std::string>{"TZelSurfaceEngine.InitDirectDraw - Failed : " + error_});
    // The retry at 16 bits, straight after the failure, succeeds.
    EXPECT_TRUE(dd_.InitDirectDraw(&window_, 800, 600, 16, 1, error_));
    // Success clears the text left by the failed attempt.
    EXPECT_EQ(error_, "");
    dd_.AnalyzePixelFormat();
    EXPECT_EQ(dd_.FormatName, "B5G6R5");
    EXPECT_EQ(dd_.Back, display_.Back());
}

TEST_F(DirectDrawHeadless, OverlayTextInTheTargetFormat) {
    dd_.BackWidth = 40;
    dd_.BackHeight = 20;
    for (int bits : {32, 16}) {
        SCOPED_TRACE(bits);
        display_.Options().DesktopFormat = bits == 32 ? kFormatXRGB8888 : kFormatRGB565;
        // The depth passed is 32 both times; in windowed mode the desktop format set above decides
        // what is written.
        ASSERT_TRUE(dd_.InitDirectDraw(&window_, 800, 600, 32, 0, error_));
        // "I" at height 16 (twice the glyph size): its top bar covers columns 1..3 of the 5,
        // that is x = 2 + 2..7 on rows 1..2; red in the colour value's lowest byte.
        dd_.OutTextToDDrawSurface(dd_.Back, 2, 1, "I", 16, 0x000000FF);
        const std::uint32_t red = bits == 32 ? 0x00FF0000u : 0xF800u;
        // Both depths are widened to 32 bits, so the same checks serve either format.
        const auto px = [&](int x, int y) { return bits == 32 ? Pixel32(x, y) : Pixel16(x, y); };
        for (int x = 4; x < 10; ++x) {
            EXPECT_EQ(px(x, 1), red) << x;
            EXPECT_EQ(px(x, 2), red) << x;
        }
        EXPECT_EQ(px(3, 1), 0u);   // left of the bar: background kept
        EXPECT_EQ(px(10, 1), 0u);  // right of the bar
        EXPECT_EQ(px(4, 3), 0u);   // below the bar, beside the stem
        // The stem is glyph column 2, which at double size covers x = 6 and 7.
        EXPECT_EQ(px(6, 3), red);  // the stem
        // Text running off the target is cut, not written past it.
        dd_.OutTextToDDrawSurface(dd_.Back, 35, 15, "WWWW", 16, 0x00FFFFFF);
        EXPECT_EQ(px(35, 15), bits == 32 ? 0x00FFFFFFu : 0xFFFFu);
        // A height far beyond the target: the top-left cell of "W" alone covers all of it.
        dd_.OutTextToDDrawSurface(dd_.Back, 0, 0, "W", std::numeric_limits<int>::max(), 0x000000FF);
        EXPECT_EQ(px(0, 0), red);
        EXPECT_EQ(px(39, 19), red);
        dd_.DDrawRelease();
    }
    EXPECT_TRUE(log_.Errors().empty());
    // A missing target gives one error line instead of a crash; the log was checked to be free of
    // errors just before, so the line can come from nowhere else.
    dd_.OutTextToDDrawSurface(nullptr, 0, 0, "FPS", 24, 0);
    EXPECT_EQ(log_.Errors(),
              std::vector<std::string>{"TZelSurfaceEngine.OutTextToDDrawSurface() - Error getting DC!"});
}

}  // namespace
}  // namespace zel
