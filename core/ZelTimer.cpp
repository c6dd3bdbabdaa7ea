#include "core/ZelTimer.h"

#include <algorithm>

#include "core/ZelNumbers.h"

namespace zel {

void TZelTiming::TickFPS(std::uint32_t Now) {
    FrameCount += 1;
    // Elapsed time as an unsigned difference, so that the counter's wrap does not stop the count.
    if (Now - LastMark > 1000u) {
        LastMark = Now;
        LastFPS = FrameCount;
        // The average divides by Periods + 1 after the increment, as if a first period of no
        // frames had been measured; computed in doubles so that nothing overflows.
        const double periods = static_cast<double>(Periods) + 1.0;
        Periods += 1;
        Average = (periods * Average + LastFPS) / (periods + 1.0);
        FrameCount = 0;
    }
}

void TZelTiming::CalibrateSpeed() {
    SpeedFactor = std::max<std::int32_t>(1, RoundToInt32(Average / 20.0));
    speedCalibrated_ = true;
}

}  // namespace zel
