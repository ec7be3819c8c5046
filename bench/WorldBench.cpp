// The economy's hot paths at world level: one income tick of a fully unlocked world, one hour of
// game time simulated tick by tick (the counter "per_tick_ratio" compares it with the single tick),
// and the boot of a two-world universe from saved files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/settings/Settings.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "platform/storage/DocumentFolder.h"

namespace {

using Vesk::SecuredDouble;

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / ("world-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        Engine::DocumentFolder::SetForTests(p);
        return p;
    }();
    return folder;
}

// Two worlds of three free aspects with ten generators each, every generator bought.
struct Game {
    std::vector<std::unique_ptr<Generator>> generators;
    std::vector<std::unique_ptr<Aspect>> aspects;
    std::vector<std::unique_ptr<Vesk::World>> worlds;
    std::unique_ptr<Universe> universe;

    Game() {
        Folder();
        Universe::ResetForTests();
        Vesk::Settings::ResetForTests();
        universe = std::make_unique<Universe>();
        const char* kinds[] = {"Health", "Career", "Social"};
        for (int w = 0; w < 2; ++w) {
            auto world = std::make_unique<Vesk::World>();
            world->dataName = w == 0 ? "man.dat" : "woman.dat";
            Engine::Ref<Aspect>* slots[] = {&world->aspectHealth, &world->aspectCareer, &world->aspectSocial};
            for (int a = 0; a < 3; ++a) {
                auto aspect = std::make_unique<Aspect>();
                aspect->guid = "00000000-0000-4000-8000-0000000" + std::to_string(10000 + w * 100 + a);
                aspect->incomeParamSelector.name = std::string(kinds[a]) + "Income";
                aspect->incomeNoVideoParamSelector.name = std::string(kinds[a]) + "IncomeNoVideo";
                aspect->speedUpParamSelector.name = std::string("Video") + kinds[a] + "Multiplier";
                for (int g = 0; g < 10; ++g) {
                    auto generator = std::make_unique<Generator>();
                    generator->id = "00000000-0000-4000-8000-000000" + std::to_string(100000 + w * 1000 + a * 100 + g);
                    generator->c0 = 10.0 * (g + 1);
                    generator->c1 = 5.0;
                    generator->v0 = 1.0;
                    generator->v1 = 0.5 * (g + 1);
                    aspect->generators.emplace_back(generator.get());
                    generators.push_back(std::move(generator));
                }
                *slots[a] = aspect.get();
                aspects.push_back(std::move(aspect));
            }
            universe->allWorlds.emplace_back(world.get());
            worlds.push_back(std::move(world));
        }
        universe->PreInit();
        universe->Init();
    }

    void BuyEverything() {
        for (auto& g : generators) g->BulkUpgrades(25);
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
