// Save and load of a world-sized file: 300 item records plus the secured slots.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"

namespace {

using BenchSupport::FillWorld;

// The record type is registered during static initialisation, before either benchmark fills or
// reads a storage. Both share one folder, made on first use, but keep separate files.
const bool registered = BenchSupport::RegisterItemRecord("Bench.LevelRecord");

std::filesystem::path Folder() {
    static const std::filesystem::path folder = BenchSupport::MakeTempFolder("storage-bench", false);
    return folder;
}

void BM_SaveWorldFile(benchmark::State& state) {
    BinaryDataStorage storage((Folder() / "save.dat").string());
    // The storage is filled once, outside the loop, so only the repeated saves are timed.
    FillWorld(storage);
    for (auto _ : state) storage.Save();
}
BENCHMARK(BM_SaveWorldFile)->Unit(benchmark::kMicrosecond);

void BM_LoadWorldFile(benchmark::State& state) { BenchSupport::TimeLoadWorldFile(state, (Folder() / "load.dat").string()); }
BENCHMARK(BM_LoadWorldFile)->Unit(benchmark::kMicrosecond);

}  // namespace
