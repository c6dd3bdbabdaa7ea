// One step of the shop floor (TickGame) on the shop fixture with 4, 16 and 64 customers on the
// floor: the time per tick, and per customer ("per_customer", seconds), which stays flat when the
// tick grows linearly with the floor. The floor is built afresh, outside the timing, every
// kTicksPerFloor ticks, so that every step meets the same mix of walking, served and waiting
// customers.
#include <benchmark/benchmark.h>

#include "game/play/GameTick.h"
#include "game/play/GameTicks.h"
#include "tests/game/ShopFixture.h"

namespace zel {
namespace {

constexpr TTick kStart = 100000;
constexpr std::int32_t kFrameMs = 16;
constexpr std::int32_t kTicksPerFloor = 64;

void BM_TickGame(benchmark::State& state) {
    const auto customers = static_cast<std::size_t>(state.range(0));
    std::unique_ptr<testing::TShopFixture> shop;
    TTick now = kStart;
    std::int32_t ticks = kTicksPerFloor;
    for (auto _ : state) {
        if (ticks == kTicksPerFloor) {
            state.PauseTiming();
            shop = std::make_unique<testing::TShopFixture>();
            shop->Host.Recording = false;
            shop->Host.Modal = {"WGame"};
            for (const char* list : {"Coins", "High", "Basic", "Upper"}) shop->Host.EffectLists[list];
            shop->Game.Timers.LevelStartTime = kStart - 30000;
            shop->Game.Tutorial.TutorialStep = kNoTutorial;
            shop->AddCustomers(customers, kStart);
            now = kStart;
            ticks = 0;
            state.ResumeTiming();
        }
        now = AddTicks(now, kFrameMs);
        shop->Host.Frame = shop->Host.System = now;
        TickGame(shop->Play(), now);
        ++ticks;
        benchmark::DoNotOptimize(shop->Game.People.Persons.data());
    }
    state.counters["per_customer"] =
        benchmark::Counter(static_cast<double>(customers),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TickGame)->Arg(4)->Arg(16)->Arg(64);

}  // namespace
}  // namespace zel
