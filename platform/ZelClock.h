#pragma once
// The clock seam: a 32-bit millisecond tick counter, a performance counter and the local date and
// time. Nothing else in the program reads a clock.
#include <cstdint>
#include <functional>

namespace zel {

struct DateTime {
    int Year = 2000;
    int Month = 1;      // 1..12
    int Day = 1;        // 1..31
    int DayOfWeek = 6;  // 0 = Sunday .. 6 = Saturday
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds; wraps at 2^32.
    virtual std::uint32_t TickCount() = 0;
    virtual std::uint64_t PerformanceCounter() = 0;
    virtual std::uint64_t PerformanceFrequency() = 0;
    virtual DateTime Now() = 0;
};

// Monotonic clock whose tick counter starts at 1,000,000 ms, so that stamps a few seconds
// "before now" stay positive.
class TRealClock final : public IClock {
public:
    TRealClock();
    std::uint32_t TickCount() override;
    std::uint64_t PerformanceCounter() override;
    std::uint64_t PerformanceFrequency() override { return 1000000000ull; }
    DateTime Now() override;

private:
    std::uint64_t startNs_;
};

// A clock that tests move by hand. With an auto step, every read of the tick counter advances it
// afterwards, so that blocking loops that wait on the clock come to an end.
class TFakeClock final : public IClock {
public:
    explicit TFakeClock(std::uint32_t tick = 1000000) : tick_(tick) {}
    std::uint32_t TickCount() override;
    std::uint64_t PerformanceCounter() override { return static_cast<std::uint64_t>(tick_) * 1000ull; }
    std::uint64_t PerformanceFrequency() override { return 1000000ull; }
    DateTime Now() override { return now_; }

    void SetTick(std::uint32_t tick) { tick_ = tick; }
    void Advance(std::uint32_t ms) { tick_ += ms; }
    void SetAutoStep(std::uint32_t ms) { autoStep_ = ms; }
    void SetNow(const DateTime& now) { now_ = now; }

private:
    std::uint32_t tick_;
    std::uint32_t autoStep_ = 0;
    DateTime now_{};
};

// The clock the program reads. A real clock until SetClock installs another (tests, headless runs).
IClock& Clock();
// Installs a clock that the caller keeps alive; nullptr restores the real clock.
void SetClock(IClock* clock);
inline std::uint32_t GetTickCount() { return Clock().TickCount(); }

}  // namespace zel
