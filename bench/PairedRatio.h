#pragma once
// Ratios of two timed bodies measured in the same run with the same statistic: each repetition
// times a batch of calls of one side and then of the other (alternating which goes first), the
// ratio of that repetition is the ratio of the two mean times, and the figure reported is the
// median of the repetitions' ratios with its lowest and highest value as the spread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace zel::bench {

struct TPairedRatio {
    double Median = 0, Low = 0, High = 0;
    // Median over the repetitions of each side's mean time per call, in seconds.
    double OursSeconds = 0, TheirsSeconds = 0;
};

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The figures of repetitions' Ratios and of each side's times per call (Ours, Theirs).
inline TPairedRatio Summary(const std::vector<double>& Ratios, const std::vector<double>& Ours,
                            const std::vector<double>& Theirs) {
    TPairedRatio result;
    result.Median = Median(Ratios);
    result.Low = *std::min_element(Ratios.begin(), Ratios.end());
    result.High = *std::max_element(Ratios.begin(), Ratios.end());
    result.OursSeconds = Median(Ours);
    result.TheirsSeconds = Median(Theirs);
    return result;
}

// Mean time of one call over Calls calls, in seconds.
template <class Body>
double MeanSeconds(Body& body, int Calls) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < Calls; ++i) {
        body();
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> dt = std::chrono::steady_clock::now() - t0;
    return dt.count() / Calls;
}

// Ours / theirs over Repetitions paired repetitions of Calls calls each; one call of each side
// first warms caches and code.
template <class Ours, class Theirs>
TPairedRatio PairedRatio(Ours ours, Theirs theirs, int Repetitions = 15, int Calls = 10) {
    ours();
    theirs();
    std::vector<double> ratios, a, b;
    for (int r = 0; r < Repetitions; ++r) {
        double ta = 0, tb = 0;
        if (r % 2 == 0) {
            ta = MeanSeconds(ours, Calls);
            tb = MeanSeconds(theirs, Calls);
        } else {
            tb = MeanSeconds(theirs, Calls);
            ta = MeanSeconds(ours, Calls);
        }
        a.push_back(ta);
        b.push_back(tb);
        ratios.push_back(tb > 0 ? ta / tb : 0);
    }
    return Summary(ratios, a, b);
}

// Ours / theirs for bodies of well under a millisecond, where one repetition's mean would take in
// any time the thread was stopped: each repetition runs Calls pairs of single calls (alternating
// which goes first), timing every call, and its ratio is the median of our calls' times over the
// median of theirs. The figure is the median of the repetitions' ratios, with the lowest and
// highest ratio as the spread; the highest is the one a goal for every repetition is checked on.
template <class Ours, class Theirs>
TPairedRatio InterleavedRatio(Ours ours, Theirs theirs, int Repetitions = 31, int Calls = 15) {
    ours();
    theirs();
    const auto once = [](auto& body) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        benchmark::ClobberMemory();
        const std::chrono::duration<double> dt = std::chrono::steady_clock::now() - t0;
        return dt.count();
    };
    std::vector<double> ratios, a, b;
    for (int r = 0; r < Repetitions; ++r) {
        std::vector<double> ta, tb;
        for (int c = 0; c < Calls; ++c) {
            if ((r + c) % 2 == 0) {
                ta.push_back(once(ours));
                tb.push_back(once(theirs));
            } else {
                tb.push_back(once(theirs));
                ta.push_back(once(ours));
            }
        }
        const double ma = Median(ta), mb = Median(tb);
        a.push_back(ma);
        b.push_back(mb);
        ratios.push_back(mb > 0 ? ma / mb : 0);
    }
    return Summary(ratios, a, b);
}

// Counters Name (the median), Name_lo and Name_hi, and both sides' times in ms as ms_ours and
// ms_<Peer>; the row's own time is ours.
inline void Report(benchmark::State& state, const std::string& Name, const std::string& Peer,
                   const TPairedRatio& r) {
    state.counters[Name] = r.Median;
    state.counters[Name + "_lo"] = r.Low;
    state.counters[Name + "_hi"] = r.High;
    state.counters["ms_ours"] = r.OursSeconds * 1e3;
    state.counters["ms_" + Peer] = r.TheirsSeconds * 1e3;
    state.SetIterationTime(r.OursSeconds);
}

}  // namespace zel::bench
