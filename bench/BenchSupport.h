#pragma once
// What several benchmark programs build the same way: a temporary folder, the shipped game scene
// in a fresh engine, a world-sized storage file and its load, and a universe of two worlds.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "content/scenes/GameScene.h"
#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/settings/Settings.h"
#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/PersistentDataRegistry.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/runtime/GlobalState.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/time/EngineReset.h"

namespace BenchSupport {

// This process's folder `stem` under the temporary folder, not made yet.
inline std::filesystem::path TempFolderPath(const std::string& stem) {
    return std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(::getpid()));
}

// A new folder of this process under the temporary folder; with `asDocuments` the game's
// document folder too.
inline std::filesystem::path MakeTempFolder(const std::string& stem, bool asDocuments) {
    auto p = TempFolderPath(stem);
    std::filesystem::create_directories(p);
    if (asDocuments) Engine::DocumentFolder::SetForTests(p);
    return p;
}

// A fresh engine reading the shipped content, with `documents` (made if missing) as the game's
// document folder, so that no save of an earlier run or program is loaded.
inline void FreshEngine(const std::filesystem::path& documents) {
    std::filesystem::create_directories(documents);
    Engine::DocumentFolder::SetForTests(documents);
    Engine::ResetForTests();
    Engine::Resources::SetRoot(std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources");
}

// The shipped game scene loaded as the launcher leaves it (the kept executors, the configuration
// fetched), over the process-wide state forgotten first; no frame stepped yet.
inline void LoadGameScene() {
    Engine::GlobalState::ClearGame();
    GameScene::Register();
    GameScene::MakeExecutors();
    Configuration::Initialize();
    Engine::SceneManager::LoadScene(GameScene::Name);
}

inline void StartGameScene(const std::filesystem::path& documents) {
    FreshEngine(documents);
    LoadGameScene();
}

// Undoes StartGameScene: the engine reset and the document folder removed.
inline void EndGameScene(const std::filesystem::path& documents) {
    Engine::ResetForTests();
    std::filesystem::remove_all(documents);
}

// An item's saved state, as the game stores its generators.
struct ItemRecord : AbstractPersistentData {
    Vesk::SecuredInt currentLevel;
    bool isSelected = false;
    std::string selectedId;
};

// The record's class name is stored in every record, so each program keeps the name its
// figures were first taken with.
inline bool RegisterItemRecord(const std::string& className) {
    return PersistentDataRegistry::Register<ItemRecord>(className, [](auto& r) {
        r.Field("currentLevel", &ItemRecord::currentLevel)
            .Field("isSelected", &ItemRecord::isSelected)
            .Field("selectedId", &ItemRecord::selectedId);
    });
}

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

// About 48 KB on disk, as a world late in the game: 300 item records plus the secured slots.
inline void FillWorld(BinaryDataStorage& storage) {
    for (int i = 0; i < 300; ++i) {
        Item item(i);
        storage.Store(item);
    }
    storage.SetGold(1.5e12);
    storage.SetXP(12345.0);
    storage.SetLevel(42);
}

// The load of a world-sized file saved at `path` first, one load per iteration.
inline void TimeLoadWorldFile(benchmark::State& state, const std::string& path) {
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

// Two worlds of three free aspects with ten generators each. Build initialises them, loading the
// worlds saved in the document folder before, so a program sets its folder up first; nothing is
// bought until BuyEverything.
struct TwoWorlds {
    std::vector<std::unique_ptr<Generator>> generators;
    std::vector<std::unique_ptr<Aspect>> aspects;
    std::vector<std::unique_ptr<Vesk::World>> worlds;
    std::unique_ptr<Universe> universe;

    void Build() {
        Engine::GlobalState::ClearGame();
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

}  // namespace BenchSupport
