// Finding a picture in the loose data tree by its name, at 500, 2,000 and 8,000 files: the index
// built once (its build cost per file, then the cost of one lookup) beside the search that walks
// the tree for every lookup. An indexed lookup should cost the same at every size; the walk grows
// with the tree, and the build in proportion to it (the "per_file" column stays flat).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/shell/ZelDataFolders.h"
#include "game/shell/ZelGameEngine.h"
#include "platform/ZelFiles.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

constexpr int kFilesPerFolder = 50;

// One tree: bin/ beside GameFolder/Data/Pictures/<group>/<picture>.png, the names asked for.
struct TBenchTree {
    std::string ProgramFolder;
    std::vector<std::string> Names;  // spread over the tree, in another letter case, one missing
};

class TBenchTrees {
public:
    TBenchTrees() : dir_(fs::temp_directory_path() / ("quenlow_loose_bench_" + std::to_string(::getpid()))) {}
    ~TBenchTrees() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    const TBenchTree& Of(int Files) {
        TBenchTree& tree = trees_[Files];
        if (!tree.ProgramFolder.empty()) return tree;
        const fs::path root = dir_ / std::to_string(Files);
        fs::create_directories(root / "bin");
        for (int i = 0; i < Files; ++i) {
            const fs::path folder =
                root / "GameFolder" / "Data" / "Pictures" / ("Group" + std::to_string(i / kFilesPerFolder));
            if (i % kFilesPerFolder == 0) fs::create_directories(folder);
            const std::string name = "Picture" + std::to_string(i) + ".png";
            WriteWholeFile((folder / name).string(), "p");
            if (i % (Files / 16) == 7) tree.Names.push_back("PICTURE" + std::to_string(i) + ".PNG");
        }
        tree.Names.push_back("Missing.png");
        tree.ProgramFolder = (root / "bin").string() + "/";
        return tree;
    }

private:
    fs::path dir_;
    std::map<int, TBenchTree> trees_;
};

TBenchTrees& Trees() {
    static TBenchTrees trees;
    return trees;
}

// The engine as the game holds it in loose mode, with the tree's program folder.
struct TBenchEngine {
    explicit TBenchEngine(const TBenchTree& Tree) : Engine(TGamePlatform{}, TGameFolders{}) {
        Engine.ProgramFolder = Tree.ProgramFolder;
        Engine.FromFileFolder = false;
        Key = Tree.ProgramFolder + kLooseDataFolder;
    }
    TZelGameEngine Engine;
    std::string Key;
};

void PerLookup(benchmark::State& state, std::size_t Names) {
    state.counters["per_lookup"] =
        benchmark::Counter(static_cast<double>(Names),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LooseIndexBuild(benchmark::State& state) {
    TBenchEngine bench(Trees().Of(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        bench.Engine.RebuildLooseIndex();
        benchmark::DoNotOptimize(bench.Engine.LooseIndex.Files());
    }
    state.counters["per_file"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LooseIndexLookup(benchmark::State& state) {
    const TBenchTree& tree = Trees().Of(static_cast<int>(state.range(0)));
    TBenchEngine bench(tree);
    bench.Engine.RebuildLooseIndex();
    std::string path;
    for (auto _ : state)
        for (const std::string& name : tree.Names)
            benchmark::DoNotOptimize(bench.Engine.FindFileInFolder(bench.Key, name, path));
    PerLookup(state, tree.Names.size());
}

void BM_LooseTreeSearch(benchmark::State& state) {
    const TBenchTree& tree = Trees().Of(static_cast<int>(state.range(0)));
    TBenchEngine bench(tree);
    std::string path;
    for (auto _ : state)
        for (const std::string& name : tree.Names)
            benchmark::DoNotOptimize(bench.Engine.FindFileInFolder(bench.Key, name, path));
    PerLookup(state, tree.Names.size());
}

BENCHMARK(BM_LooseIndexBuild)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LooseIndexLookup)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LooseTreeSearch)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
