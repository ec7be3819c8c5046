// Save and load of a world-sized file: 300 item records plus the secured slots.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/PersistentDataRegistry.h"
#include "platform/storage/DocumentFolder.h"

namespace {

struct BenchLevelRecord : AbstractPersistentData {
    Vesk::SecuredInt currentLevel;
    bool isSelected = false;
    std::string selectedId;
};
const bool registered = PersistentDataRegistry::Register<BenchLevelRecord>("Bench.LevelRecord", [](auto& r) {
    r.Field("currentLevel", &BenchLevelRecord::currentLevel)
        .Field("isSelected", &BenchLevelRecord::isSelected)
        .Field("selectedId", &BenchLevelRecord::selectedId);
});

class BenchItem : public IDataPersistent {
public:
    explicit BenchItem(int i) : key_("3f2a1c4e-0000-4000-8000-" + std::to_string(100000000000 + i)), level_(i % 100) {}
    std::string Key() const override { return key_; }
    std::unique_ptr<AbstractPersistentData> GetPersistentData() override {
        auto r = std::make_unique<BenchLevelRecord>();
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

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / ("storage-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

void FillWorld(BinaryDataStorage& storage) {
    for (int i = 0; i < 300; ++i) {
        BenchItem item(i);
        storage.Store(item);
    }
    storage.SetGold(1.5e12);
    storage.SetXP(12345.0);
    storage.SetLevel(42);
}

void BM_SaveWorldFile(benchmark::State& state) {
    BinaryDataStorage storage((Folder() / "save.dat").string());
    FillWorld(storage);
    for (auto _ : state) storage.Save();
}
BENCHMARK(BM_SaveWorldFile)->Unit(benchmark::kMicrosecond);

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

}  // namespace
