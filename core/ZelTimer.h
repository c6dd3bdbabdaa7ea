#pragma once
// The frame counter: counts frames per measuring period of a little over a second, keeps a
// running average of the periods and derives the speed factor of the frame-rate dependent steps.
#include <cstdint>

namespace zel {

class TZelTiming {
public:
    TZelTiming() = default;

    // Counts one frame at Now (milliseconds of the tick counter); more than 1000 ms after the
    // last mark it closes the period, which includes this frame.
    void TickFPS(std::uint32_t Now);
    std::int32_t GetFPS() const { return LastFPS; }
    double GetAverageFPS() const { return Average; }
    // SpeedFactor := Average / 20 rounded to the nearest (halves to even), at least 1.
    void CalibrateSpeed();
    bool SpeedCalibrated() const { return speedCalibrated_; }

    std::uint32_t LastMark = 0;
    std::int32_t FrameCount = 0;
    std::int32_t LastFPS = 0;
    std::int32_t Periods = 0;
    double Average = 0.0;
    std::int32_t SpeedFactor = 2;

private:
    bool speedCalibrated_ = false;
};

}  // namespace zel
