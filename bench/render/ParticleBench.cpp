// One particle-system update in which many particles expire at once, at three sizes: every
// particle expires, or every other one (the survivors move down over the gaps). The cost per
// particle is printed (median of several repetitions, with its spread): it stays flat when the
// update is linear in the number of particles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/PairedRatio.h"
#include "render/ZelFXParticles.h"

namespace zel {
namespace {

constexpr int kRepetitions = 7;

// An effect with one system of Count particles born at 0 and living 500 ms; with EveryOther the
// odd ones are born at 400 and outlive the update at 600.
std::unique_ptr<TZelParticleEffect> MakeEffect(int Count, bool EveryOther) {
    auto effect = std::make_unique<TZelParticleEffect>();
    effect->AddTemplate("T");
    effect->AddSystem("S", "T");
    TZelParticleSystem& system = *effect->GetSystem(0);
    system.InitParticles = Count;
    system.MaxLifetime = 500;
    effect->Start(0);
    effect->Init();
    if (EveryOther)
        for (int k = 1; k < Count; k += 2) system.GetParticle(k)->SetBirthTime(400);
    return effect;
}

void BM_ParticleMassExpiry(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool everyOther = state.range(1) != 0;
    std::vector<double> perParticle;
    double seconds = 0;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            auto effect = MakeEffect(count, everyOther);
            const auto t0 = std::chrono::steady_clock::now();
            effect->Update(600);
            const std::chrono::duration<double> dt = std::chrono::steady_clock::now() - t0;
            benchmark::DoNotOptimize(effect->ParticleCount);
            if (effect->ParticleCount != (everyOther ? count / 2 : 0)) state.SkipWithError("wrong survivors");
            perParticle.push_back(dt.count() * 1e9 / count);
            seconds += dt.count();
        }
        state.SetIterationTime(seconds / kRepetitions);
    }
    state.counters["ns_per_particle"] = bench::Median(perParticle);
    state.counters["ns_per_particle_lo"] = *std::min_element(perParticle.begin(), perParticle.end());
    state.counters["ns_per_particle_hi"] = *std::max_element(perParticle.begin(), perParticle.end());
    state.SetLabel(everyOther ? "every other particle expires" : "every particle expires");
}
BENCHMARK(BM_ParticleMassExpiry)
    ->ArgsProduct({{10000, 50000, 200000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel
