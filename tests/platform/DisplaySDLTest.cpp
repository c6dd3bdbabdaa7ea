#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ZelDisplaySDL.h"
#include "platform/ZelWindowSDL.h"
#include "tests/platform/SanitizerSuppressions.h"

namespace zel {
namespace {

// A lost renderer or lost render targets are made again at Restore, the last frame is shown again
// and the owner is told once.
TEST(DisplaySDLDummy, RestoreAfterARendererReset) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    const testing::SystemLibraryAllocations systemLibraries;
    TSDLWindow window;
    std::string error;
    ASSERT_TRUE(window.Create("Quenlow", 64, 48, error)) << error;
    window.Show();
    TSDLDisplay display;
    ASSERT_TRUE(display.Open(error)) << error;
    ASSERT_TRUE(display.SetMode(&window, false, 64, 48, 32, error)) << error;
    ASSERT_TRUE(display.CreatePrimary(error)) << error;
    ASSERT_TRUE(display.CreateBack(64, 48, error)) << error;
    int told = 0;
    display.SetRestoredHandler([&told] { ++told; });

    // One red pixel at (5, 7) on black, in the back buffer's 32-bit XRGB.
    TDisplayLock lock;
    ASSERT_TRUE(display.Back()->Lock(lock));
    for (int y = 0; y < lock.Height; ++y)
        for (int x = 0; x < lock.Width; ++x)
            reinterpret_cast<std::uint32_t*>(lock.Bits + y * lock.Pitch)[x] =
                x == 5 && y == 7 ? 0x00FF0000u : 0;
    display.Back()->Unlock();
    display.PresentBack(0, 0);
    const auto redAt = [](const TDisplayFrame& f, int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(f.Width) + x) * 3;
        return f.Pixels.size() > at + 2 && f.Pixels[at] == 255 && f.Pixels[at + 1] == 0 &&
               f.Pixels[at + 2] == 0;
    };
    ASSERT_TRUE(redAt(display.ReadBack(), 5, 7));

    for (const std::uint32_t lost : {SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET}) {
        SCOPED_TRACE(lost);
        told = 0;
        // Nothing lost: a restore shows the frame again and tells nobody.
        EXPECT_TRUE(display.Back()->Restore());
        EXPECT_EQ(told, 0);
        SDL_Event event{};
        event.type = lost;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        EXPECT_TRUE(display.Back()->Restore());
        EXPECT_EQ(told, 1);
        EXPECT_TRUE(redAt(display.ReadBack(), 5, 7));
        // The next present restores by itself when nobody asked.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        display.PresentBack(0, 0);
        EXPECT_EQ(told, 2);
        EXPECT_TRUE(redAt(display.ReadBack(), 5, 7));
    }
    display.Release();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace
}  // namespace zel
