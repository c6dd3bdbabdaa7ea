#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ZelDisplay.h"
#include "platform/ZelDisplayHeadless.h"

namespace zel {
namespace {

TEST(DisplayPixels, ChannelsSpreadToEightBits) {
    EXPECT_EQ(ExpandChannel(31, 5), 255);
    EXPECT_EQ(ExpandChannel(63, 6), 255);
    EXPECT_EQ(ExpandChannel(0, 5), 0);
    EXPECT_EQ(ExpandChannel(0x10, 5), 0x84);  // 10000 repeated: 10000100
    EXPECT_EQ(ExpandChannel(0x3FF, 10), 255);
    std::uint8_t rgb[3];
    PixelToRGB(0xF800, kFormatRGB565, rgb);
    EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2]}), (std::vector<int>{255, 0, 0}));
    PixelToRGB(0x00123456, kFormatXRGB8888, rgb);
    EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2]}), (std::vector<int>{0x12, 0x34, 0x56}));
}

// A whole locked surface reads as each of its pixels does on its own, in every kind of format:
// 5 and 6 bits, 8 bits, channels wider than a byte, a mask with a gap and a missing channel.
TEST(DisplayPixels, FrameReadsEveryPixelAsPixelToRGB) {
    const TDisplayFormat formats[] = {
        kFormatRGB565,
        kFormatXRGB8888,
        {16, 0x7C00u, 0x03E0u, 0x001Fu, 0},
        {32, 0x3FF00000u, 0x000FFC00u, 0x000003FFu, 0},
        {32, 0x00F0000Fu, 0x0000FF00u, 0, 0},
    };
    for (const TDisplayFormat& format : formats) {
        SCOPED_TRACE(format.RedMask);
        const int bytes = format.BitsPerPixel / 8;
        constexpr int kW = 37, kH = 3, kPitch = 37 * 4 + 8;  // rows with a gap after them
        std::vector<std::uint8_t> memory(kPitch * kH, 0xAB);
        std::vector<std::uint32_t> pixels;
        std::uint32_t v = 0x9E3779B9u;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                v = v * 1664525u + 1013904223u;
                const std::uint32_t p = bytes == 2 ? v >> 16 : v;
                std::memcpy(memory.data() + y * kPitch + x * bytes, &p, bytes);
                pixels.push_back(p);
            }
        const TDisplayFrame frame = FrameFromLock({memory.data(), kPitch, kW, kH}, format);
        ASSERT_EQ(frame.Width, kW);
        ASSERT_EQ(frame.Height, kH);
        ASSERT_EQ(frame.Pixels.size(), pixels.size() * 3);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            std::uint8_t rgb[3];
            PixelToRGB(pixels[i], format, rgb);
            ASSERT_EQ(frame.Pixels[i * 3], rgb[0]) << "pixel " << i;
            ASSERT_EQ(frame.Pixels[i * 3 + 1], rgb[1]) << "pixel " << i;
            ASSERT_EQ(frame.Pixels[i * 3 + 2], rgb[2]) << "pixel " << i;
        }
    }
}

// A lost device blacks the screen; Restore, or the next present, draws the last frame again and
// tells the owner once.
TEST(DisplayHeadless, RestoreAfterTheDeviceIsLost) {
    THeadlessDisplay display;
    std::string error;
    ASSERT_TRUE(display.Open(error));
    ASSERT_TRUE(display.SetMode(nullptr, true, 4, 2, 32, error));
    ASSERT_TRUE(display.CreatePrimary(error));
    ASSERT_TRUE(display.CreateBack(4, 2, error));
    int told = 0;
    display.SetRestoredHandler([&told] { ++told; });
    TDisplayLock lock;
    ASSERT_TRUE(display.Back()->Lock(lock));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<std::uint32_t*>(lock.Bits + y * lock.Pitch)[x] = 0x00102030u * (x + 1) + y;
    display.Back()->Unlock();
    display.PresentBack(0, 0);
    const TDisplayFrame shown = display.LastFrame();
    ASSERT_EQ(shown.Pixels.size(), 4u * 2u * 3u);
    EXPECT_EQ(shown.Pixels[0], 0x10);

    EXPECT_TRUE(display.Restore());
    EXPECT_EQ(told, 0) << "nothing was lost";
    display.LoseDevice();
    EXPECT_EQ(display.LastFrame().Pixels, std::vector<std::uint8_t>(shown.Pixels.size(), 0));
    EXPECT_TRUE(display.Restore());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(display.LastFrame().Pixels, shown.Pixels);
    EXPECT_EQ(display.Presents(), 1) << "a restore is not a new present";
    EXPECT_TRUE(display.Restore());
    EXPECT_EQ(told, 1);

    display.LoseDevice();
    display.PresentBack(0, 0);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(display.LastFrame().Pixels, shown.Pixels);
    display.Release();
    EXPECT_FALSE(display.Restore());
}

// The frame is read from the screen when it is first asked for after a present: the same frame as
// one read at each present, through later presents, a loss, a new screen and the release.
TEST(DisplayHeadless, AFrameReadWhenAskedForIsTheFrameOfTheLastPresent) {
    for (const bool eager : {false, true}) {
        SCOPED_TRACE(eager);
        THeadlessDisplayOptions options;
        options.EagerFrames = eager;
        THeadlessDisplay display(options);
        std::string error;
        ASSERT_TRUE(display.Open(error));
        ASSERT_TRUE(display.SetMode(nullptr, true, 2, 1, 32, error));
        ASSERT_TRUE(display.CreatePrimary(error));
        ASSERT_TRUE(display.CreateBack(2, 1, error));
        const auto present = [&](std::uint32_t Left, std::uint32_t Right) {
            TDisplayLock lock;
            ASSERT_TRUE(display.Back()->Lock(lock));
            reinterpret_cast<std::uint32_t*>(lock.Bits)[0] = Left;
            reinterpret_cast<std::uint32_t*>(lock.Bits)[1] = Right;
            display.Back()->Unlock();
            display.PresentBack(0, 0);
        };
        present(0x00010203u, 0x00040506u);
        present(0x00A0B0C0u, 0x00D0E0F0u);
        EXPECT_EQ(display.LastFrame().Pixels,
                  (std::vector<std::uint8_t>{0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0}));
        // Drawing into the back buffer is no present.
        TDisplayLock lock;
        ASSERT_TRUE(display.Back()->Lock(lock));
        reinterpret_cast<std::uint32_t*>(lock.Bits)[0] = 0x00FFFFFFu;
        display.Back()->Unlock();
        EXPECT_EQ(display.LastFrame().Pixels[0], 0xA0);
        // A new screen, unread, and the release keep the frame last presented.
        present(0x00112233u, 0x00445566u);
        ASSERT_TRUE(display.CreatePrimary(error));
        EXPECT_EQ(display.LastFrame().Pixels,
                  (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}));
        present(0x00010101u, 0x00020202u);
        display.Release();
        EXPECT_EQ(display.LastFrame().Pixels, (std::vector<std::uint8_t>{1, 1, 1, 2, 2, 2}));
    }
}

}  // namespace
}  // namespace zel
