/*
 * Supplies the real clock from the system's monotonic and wall clocks, the fake clock's stepping
 * tick, and the choice of the clock in use.
 */
#include "platform/ZelClock.h"

#include <ctime>

namespace zel {

namespace {

std::uint64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<std::uint64_t>(ts.tv_nsec);
}

IClock* g_clock = nullptr;

}  // namespace

TRealClock::TRealClock() : startNs_(MonotonicNs()) {}

std::uint32_t TRealClock::TickCount() {
    // The cast keeps the low 32 bits, which gives the wrap at 2^32.
    return static_cast<std::uint32_t>(1000000ull + (MonotonicNs() - startNs_) / 1000000ull);
}

std::uint64_t TRealClock::PerformanceCounter() { return MonotonicNs(); }

DateTime TRealClock::Now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    DateTime d;
    d.Year = tm.tm_year + 1900;
    d.Month = tm.tm_mon + 1;
    d.Day = tm.tm_mday;
    d.DayOfWeek = tm.tm_wday;
    d.Hour = tm.tm_hour;
    d.Minute = tm.tm_min;
    d.Second = tm.tm_sec;
    d.Millisecond = static_cast<int>(ts.tv_nsec / 1000000);
    return d;
}

std::uint32_t TFakeClock::TickCount() {
    // The read returns the value before the step: with step 10, reads give 1000000, then 1000010.
    const std::uint32_t t = tick_;
    tick_ += autoStep_;
    return t;
}

IClock& Clock() {
    if (g_clock) return *g_clock;
    // Built on the first call that finds no installed clock; its ticks count from that moment.
    static TRealClock real;
    return real;
}

void SetClock(IClock* clock) { g_clock = clock; }

}  // namespace zel
