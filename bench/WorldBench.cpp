// The economy's hot paths at world level: one income tick of a fully unlocked world, one hour of
// game time simulated tick by tick (the counter "per_tick_ratio" compares it with the single tick),
// and the boot of a two-world universe from saved files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/BenchSupport.h"

namespace {

using Vesk::SecuredDouble;

std::filesystem::path Folder() {
    static const std::filesystem::path folder = BenchSupport::MakeTempFolder("world-bench", true);
    return folder;
}

struct Game : BenchSupport::TwoWorlds {
    Game() {
        Folder();
        Build();
    }
};

void BM_WorldTick(benchmark::State& state) {
    Game game;
    game.BuyEverything();
    for (auto _ : state) game.universe->OnUniversalIntervalUpdate(1.0f);
    benchmark::DoNotOptimize(game.worlds[0]->Gold());
}
BENCHMARK(BM_WorldTick);

// The seconds of one tick alone, measured on the same world right before the hour.
double SingleTickSeconds(Universe& universe) {
    constexpr int samples = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < samples; ++i) universe.OnUniversalIntervalUpdate(1.0f);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / samples;
}

void BM_WorldHourTickByTick(benchmark::State& state) {
    Game game;
    game.BuyEverything();
    const double tick = SingleTickSeconds(*game.universe);
    double hours = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int second = 0; second < 3600; ++second) game.universe->OnUniversalIntervalUpdate(1.0f);
        hours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    benchmark::DoNotOptimize(game.worlds[0]->Gold());
    // An hour should cost 3,600 ticks and nothing more: the ratio to one tick alone is ~3,600.
    state.counters["ratio_to_tick"] = hours / static_cast<double>(state.iterations()) / tick;
}
BENCHMARK(BM_WorldHourTickByTick)->Unit(benchmark::kMillisecond);

void BM_UniverseBootFromFiles(benchmark::State& state) {
    {
        Game game;
        game.BuyEverything();
        game.universe->Save(true, nullptr);
    }
    for (auto _ : state) {
        Game game;
        benchmark::DoNotOptimize(game.universe->World());
    }
}
BENCHMARK(BM_UniverseBootFromFiles)->Unit(benchmark::kMillisecond);

}  // namespace
