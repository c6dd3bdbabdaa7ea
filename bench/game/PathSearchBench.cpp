// One path search from node 0 to the last node of grids of 4 x 4, 5 x 4 (five across) and 5 x 5
// nodes 50 px apart, numbered row by row with their edges listed node by node (the right
// neighbour, then the one below), and of the second boutique's customers' graph: the full search
// beside the pruned one in the same run. Each row prints both searches' calls ("calls_full",
// "calls_pruned", every call counted), their times per search ("ms_full", "ms_ours") and the
// paired ratio pruned / full ("x_full", with "_lo" and "_hi"). The full search's calls on the
// grids are known (8 961, 135 194 and 5 707 715): a row whose count differs is an error, as is a
// pruned search that finds another path.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/PairedRatio.h"
#include "game/play/GameWalk.h"
#include "tests/game/ShopFixture.h"

namespace zel {
namespace {

struct TCase {
    const char* Label;
    TWalkGraph Graph;
    std::int64_t FullCalls;  // 0 when not known beforehand
    int Repetitions;         // of the paired timing
    int Calls;               // searches a side in each repetition
};

const TCase& Case(std::int64_t Index) {
    static const TCase kCases[] = {
        {"grid 4x4", testing::MakeGrid(4, 4), 8961, 15, 10},
        {"grid 5x4", testing::MakeGrid(5, 4), 135194, 9, 1},
        {"grid 5x5", testing::MakeGrid(5, 5), 5707715, 3, 1},
        {"second boutique's customers", testing::Scene2Customers(), 0, 15, 1000},
    };
    return kCases[Index];
}

struct TOutcome {
    bool Found = false;
    TPoints Path;
    std::int32_t Cost = 0;
};

TOutcome SearchOnce(const TWalkGraph& Graph, bool Prune, std::int64_t* Calls) {
    TOutcome outcome;
    TPoints current;
    TIntegers used;
    TPathSearchOptions options;
    options.Prune = Prune;
    options.Calls = Calls;
    const auto last = static_cast<std::int32_t>(Graph.Points.size()) - 1;
    outcome.Found = GetPathGo(outcome.Path, current, used, 0, last, outcome.Cost, Graph, {}, options);
    return outcome;
}

void BM_PathSearch(benchmark::State& state) {
    const TCase& c = Case(state.range(0));
    std::int64_t fullCalls = 0, prunedCalls = 0;
    const TOutcome full = SearchOnce(c.Graph, false, &fullCalls);
    const TOutcome pruned = SearchOnce(c.Graph, true, &prunedCalls);
    if (c.FullCalls && fullCalls != c.FullCalls)
        state.SkipWithError("the full search made another number of calls");
    if (pruned.Found != full.Found || pruned.Path != full.Path || pruned.Cost != full.Cost)
        state.SkipWithError("the pruned search found another path");
    const auto prunedBody = [&] { benchmark::DoNotOptimize(SearchOnce(c.Graph, true, nullptr).Cost); };
    const auto fullBody = [&] { benchmark::DoNotOptimize(SearchOnce(c.Graph, false, nullptr).Cost); };
    for (auto _ : state)
        bench::Report(state, "x_full", "full",
                      bench::PairedRatio(prunedBody, fullBody, c.Repetitions, c.Calls));
    state.counters["calls_full"] = static_cast<double>(fullCalls);
    state.counters["calls_pruned"] = static_cast<double>(prunedCalls);
    state.counters["length"] = full.Cost;
    state.SetLabel(c.Label);
}
BENCHMARK(BM_PathSearch)->DenseRange(0, 3)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel
