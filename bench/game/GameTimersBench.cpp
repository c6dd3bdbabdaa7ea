// The pause of game time over a shop floor of 10, 100 and 1000 customers on the shop fixture:
// one StopTimers and one ReInitTimers a round. Each row prints the cost per customer
// ("per_customer", seconds), so that the figure stays flat as the floor grows.
#include <benchmark/benchmark.h>

#include "game/play/GameTimers.h"
#include "tests/game/ShopFixture.h"

namespace zel {
namespace {

void BM_PauseAndResume(benchmark::State& state) {
    testing::TShopFixture shop;
    shop.Host.Recording = false;
    const auto customers = static_cast<std::size_t>(state.range(0));
    shop.AddCustomers(customers, 100000);
    const TPlay play = shop.Play();
    for (auto _ : state) {
        shop.Host.System += 1;
        StopTimers(play);
        shop.Host.System += 1;
        ReInitTimers(play);
        benchmark::DoNotOptimize(shop.Game.People.Persons.data());
    }
    state.counters["per_customer"] =
        benchmark::Counter(static_cast<double>(customers),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PauseAndResume)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace zel
