// Opening "game.zxc" and reading every entry of it, at 1,000, 10,000 and 50,000 entries. Both should
// cost time in proportion to the number of entries: the "per_entry" column (time per entry) stays
// flat from row to row when they do, and grows with the size when a step is worse than linear.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/FileFolder.h"
#include "platform/AsciiCase.h"
#include "platform/ZelFiles.h"
#include "tools/zxcpack/Packer.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

struct TBenchArchive {
    std::string Path;
    std::vector<std::string> Names;  // as the game asks for them: in another letter case
};

// The archives of the run, written once each with the packer's own writer and removed at the end.
class TBenchArchives {
public:
    TBenchArchives()
        : dir_(fs::temp_directory_path() / ("quenlow_archive_bench_" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~TBenchArchives() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    const TBenchArchive& Of(int count) {
        TBenchArchive& archive = archives_[count];
        if (!archive.Path.empty()) return archive;
        std::vector<zxcpack::PackEntry> entries(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            zxcpack::PackEntry& e = entries[static_cast<std::size_t>(i)];
            e.Name = "Picture" + std::to_string(i) + ".png";
            e.Bytes.assign(64, static_cast<std::uint8_t>(i));
            archive.Names.push_back(AsciiUpperCase(e.Name));
        }
        archive.Path = (dir_ / ("game" + std::to_string(count) + ".zxc")).string();
        WriteWholeFile(archive.Path, zxcpack::ArchiveBytes(entries));
        return archive;
    }

private:
    fs::path dir_;
    std::map<int, TBenchArchive> archives_;
};

TBenchArchives& Archives() {
    static TBenchArchives archives;
    return archives;
}

void PerEntry(benchmark::State& state) {
    state.counters["per_entry"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ArchiveOpen(benchmark::State& state) {
    const TBenchArchive& archive = Archives().Of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const TFileFolder folder(archive.Path);
        benchmark::DoNotOptimize(folder.Dir.data());
    }
    PerEntry(state);
}

void BM_ArchiveReadAll(benchmark::State& state) {
    const TBenchArchive& archive = Archives().Of(static_cast<int>(state.range(0)));
    TFileFolder folder(archive.Path);
    for (auto _ : state)
        for (const std::string& name : archive.Names) benchmark::DoNotOptimize(folder.GetFile(name));
    PerEntry(state);
}

BENCHMARK(BM_ArchiveOpen)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveReadAll)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
