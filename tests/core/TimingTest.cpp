#include <gtest/gtest.h>

#include "core/ZelTimer.h"

namespace zel {
namespace {

TEST(TimingTickFPS, FirstFrameClosesAPeriodThenSixtyOneFrames) {
    TZelTiming t;
    EXPECT_EQ(t.SpeedFactor, 2);
    EXPECT_FALSE(t.SpeedCalibrated());
    // The tick counter starts far above 1000 ms.
    const std::uint32_t start = 1000000;
    t.TickFPS(start);
    EXPECT_EQ(t.GetFPS(), 1);
    EXPECT_DOUBLE_EQ(t.GetAverageFPS(), 0.5);
    // 60 frames spread over the next 1000 ms do not close a period.
    for (int i = 1; i <= 60; ++i) t.TickFPS(start + static_cast<std::uint32_t>(i * 1000 / 60));
    EXPECT_EQ(t.GetFPS(), 1);
    EXPECT_EQ(t.FrameCount, 60);
    // The 61st, 1001 ms after the mark, closes one and counts in it.
    t.TickFPS(start + 1001);
    EXPECT_EQ(t.GetFPS(), 61);
    EXPECT_DOUBLE_EQ(t.GetAverageFPS(), (2 * 0.5 + 61) / 3);
    EXPECT_EQ(t.FrameCount, 0);
    EXPECT_EQ(t.LastMark, start + 1001);
}

TEST(TimingTickFPS, ElapsedTimeAcrossTheCounterWrap) {
    TZelTiming t;
    t.TickFPS(0xFFFFFF00u);  // closes the first period
    t.TickFPS(0x000000F0u);  // 496 ms later
    EXPECT_EQ(t.Periods, 1);
    t.TickFPS(0x00000300u);  // 1024 ms after the mark
    EXPECT_EQ(t.Periods, 2);
    EXPECT_EQ(t.GetFPS(), 2);
}

TEST(TimingCalibrateSpeed, AverageOverTwentyHalvesToEvenAtLeastOne) {
    const struct {
        double Average;
        int SpeedFactor;
    } cases[] = {{50, 2}, {10, 1}, {70, 4}, {30, 2}, {90, 4}, {0, 1}, {200, 10}};
    for (const auto& c : cases) {
        TZelTiming t;
        t.Average = c.Average;
        t.CalibrateSpeed();
        EXPECT_EQ(t.SpeedFactor, c.SpeedFactor) << c.Average;
        EXPECT_TRUE(t.SpeedCalibrated());
    }
}

}  // namespace
}  // namespace zel
