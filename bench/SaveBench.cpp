// The costs of saving and of the income tick, each beside the reference loop it is judged
// against, in one program so that the ratios come from one run on one machine:
// - serialising a world-sized file (about 48 KB) against a memcpy of the same bytes plus zlib's
//   crc32 of them (target: within 4x);
// - one durable save of the file through the -tmp/-bak sequence against a plain durable replace
//   (write a temporary, fsync, rename, fsync the folder);
// - the main thread's share of a universe save (serialise and queue; the writer thread writes)
//   against the same save written synchronously (target: well under 1 ms);
// - one income tick of a fully bought world against a cached add of the same secured value
//   (target: within 4x) and a plain loop over the graph's 114 node values.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/settings/Settings.h"
#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/PersistentDataRegistry.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "platform/storage/DocumentFolder.h"

namespace {

using Vesk::SecuredDouble;

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / ("save-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        Engine::DocumentFolder::SetForTests(p);
        return p;
    }();
    return folder;
}

struct ItemRecord : AbstractPersistentData {
    Vesk::SecuredInt currentLevel;
    bool isSelected = false;
    std::string selectedId;
};
const bool registered = PersistentDataRegistry::Register<ItemRecord>("SaveBench.ItemRecord", [](auto& r) {
    r.Field("currentLevel", &ItemRecord::currentLevel)
        .Field("isSelected", &ItemRecord::isSelected)
        .Field("selectedId", &ItemRecord::selectedId);
});

class Item : public IDataPersistent {
public:
    explicit Item(int i) : key_("3f2a1c4e-0000-4000-8000-" + std::to_string(100000000000 + i)), level_(i % 100) {}
    std::string Key() const override { return key_; }
    std::unique_ptr<AbstractPersistentData> GetPersistentData() override {
        auto r = std::make_unique<ItemRecord>();
        r->currentLevel = level_;
        r->isSelected = level_ % 2 == 0;
        r->selectedId = key_;
        return r;
    }
    void BindPersistentData(const AbstractPersistentData*) override {}

private:
    std::string key_;
    int level_;
};

// About 48 KB on disk, as a world late in the game.
void FillWorld(BinaryDataStorage& storage) {
    for (int i = 0; i < 300; ++i) {
        Item item(i);
        storage.Store(item);
    }
    storage.SetGold(1.5e12);
    storage.SetXP(12345.0);
    storage.SetLevel(42);
}

// ---- item 1: serialising against memcpy + crc32 ----------------------------------------------

void BM_SerializeWorldFile(benchmark::State& state) {
    BinaryDataStorage storage((Folder() / "serialize.dat").string());
    FillWorld(storage);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string snapshot = storage.SnapshotBytes();
        bytes = snapshot.size();
        benchmark::DoNotOptimize(snapshot.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SerializeWorldFile)->Unit(benchmark::kMicrosecond);

void BM_ReferenceMemcpyPlusCrc32(benchmark::State& state) {
    BinaryDataStorage storage((Folder() / "reference.dat").string());
    FillWorld(storage);
    const std::string source = storage.SnapshotBytes();
    std::string target(source.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::DoNotOptimize(
            ::crc32(0L, reinterpret_cast<const Bytef*>(target.data()), static_cast<uInt>(target.size())));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_ReferenceMemcpyPlusCrc32)->Unit(benchmark::kMicrosecond);

void BM_LoadWorldFile(benchmark::State& state) {
    const std::string path = (Folder() / "load.dat").string();
    {
        BinaryDataStorage storage(path);
        FillWorld(storage);
        storage.Save();
    }
    for (auto _ : state) {
        BinaryDataStorage storage(path);
        benchmark::DoNotOptimize(storage.Count());
    }
}
BENCHMARK(BM_LoadWorldFile)->Unit(benchmark::kMicrosecond);

// ---- item 2: the save sequence against a plain durable replace --------------------------------

void BM_SaveFileSequence(benchmark::State& state) {
    BinaryDataStorage storage((Folder() / "sequence.dat").string());
    FillWorld(storage);
    const std::string bytes = storage.SnapshotBytes();
    const std::uint64_t before = SaveFileSequence::SyncCountForTests();
    for (auto _ : state) SaveFileSequence::Write(storage.Path(), bytes);
    state.counters["fsyncs_per_save"] =
        static_cast<double>(SaveFileSequence::SyncCountForTests() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveFileSequence)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ReferencePlainDurableReplace(benchmark::State& state) {
    BinaryDataStorage storage((Folder() / "plain.dat").string());
    FillWorld(storage);
    const std::string bytes = storage.SnapshotBytes();
    const std::string temp = storage.Path() + ".new";
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::fsync(fd);
        ::close(fd);
        ::rename(temp.c_str(), storage.Path().c_str());
        const int dir = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dir);
        ::close(dir);
    }
}
BENCHMARK(BM_ReferencePlainDurableReplace)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- items 3 and 4: a universe of two fully bought worlds -------------------------------------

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
        for (auto& g : generators) g->BulkUpgrades(25);
        SaveWriter::Instance().Wait();
    }
};

void BM_UniverseSaveMainThread(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        game.universe->Save(true, nullptr);
        state.PauseTiming();
        SaveWriter::Instance().Wait();
        state.ResumeTiming();
    }
    game.universe->FinishSaves();
}
BENCHMARK(BM_UniverseSaveMainThread)->Unit(benchmark::kMicrosecond);

void BM_ReferenceUniverseSaveWrittenOnTheMainThread(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        game.universe->Save(true, nullptr);
        SaveWriter::Instance().Wait();
    }
    game.universe->FinishSaves();
}
BENCHMARK(BM_ReferenceUniverseSaveWrittenOnTheMainThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_IncomeTick(benchmark::State& state) {
    Game game;
    for (auto _ : state) game.universe->OnUniversalIntervalUpdate(1.0f);
    benchmark::DoNotOptimize(game.worlds[0]->Gold());
}
BENCHMARK(BM_IncomeTick);

void BM_ReferenceCachedAdd(benchmark::State& state) {
    Game game;
    const SecuredDouble income = game.worlds[0]->FinalIncomeParam()->Value();
    SecuredDouble gold = game.worlds[0]->Gold();
    for (auto _ : state) {
        gold = gold + income.Round();
        benchmark::DoNotOptimize(gold);
    }
}
BENCHMARK(BM_ReferenceCachedAdd);

void BM_ReferencePlainLoopOver114Nodes(benchmark::State& state) {
    std::vector<double> levels(114);
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = 1.0 + static_cast<double>(i % 7);
    double gold = 0.0;
    for (auto _ : state) {
        double income = 0.0;
        for (double level : levels) income = income * 0.5 + level * 1.25;
        gold += income;
        benchmark::DoNotOptimize(gold);
    }
}
BENCHMARK(BM_ReferencePlainLoopOver114Nodes);

}  // namespace
