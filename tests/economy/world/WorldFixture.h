#pragma once
// Small hand-built worlds for the world and universe tests: each world has a Health aspect
// (free, so it unlocks at begin) with one generator whose income per level is set by the test,
// and Career and Social aspects without generators that cost 1,000 gold to unlock. The process-wide statics that a fresh process would
// start without are reset around each test, and again by Restart(), which builds new assets over
// the same document folder as the next launch would.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/settings/Settings.h"
#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/FileUtils.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "foundation/events/EventDispatcher.h"
#include "services/store/PurchaseHandler.h"
#include "services/store/Store.h"
#include "tests/support/EngineFixture.h"

namespace WorldTests {

struct WorldParts {
    std::unique_ptr<Generator> generator;
    std::unique_ptr<Aspect> health;
    std::unique_ptr<Aspect> career;
    std::unique_ptr<Aspect> social;
    std::unique_ptr<Vesk::World> world;
};

inline void ResetStatics() {
    Universe::ResetForTests();
    UniverseController::ResetForTests();
    Configuration::ResetForTests();
    Vesk::Settings::ResetForTests();
    Store::ResetForTests();
    Vesk::EventDispatcher::Instance().RemoveAllListeners();
    // Items a test left waiting point at that test's products: drop them.
    PurchaseHandler::PurchasesQueue.SetHandler([](Inventory::Product* const&) {});
    PurchaseHandler::PurchasesQueue.SetHandler(nullptr);
    PurchaseHandler::InitializedQueue.SetHandler([](const Engine::Any&) {});
    PurchaseHandler::InitializedQueue.SetHandler(nullptr);
}

class WorldFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ResetStatics();
    }
    void TearDown() override {
        DropAssets();
        ResetStatics();
        EngineFixture::TearDown();
    }

    // A world saved in `file` whose generator earns `incomePerLevel` per level (v0 = 0).
    WorldParts& AddWorld(const std::string& file, double incomePerLevel = 1.0) {
        WorldParts parts;
        const std::string tag = std::to_string(worlds.size());
        parts.generator = std::make_unique<Generator>();
        parts.generator->id = "00000000-0000-4000-8000-00000000010" + tag;
        parts.generator->c0 = 10;
        parts.generator->c1 = 10;
        parts.generator->v0 = 0;
        parts.generator->v1 = incomePerLevel;
        parts.health = std::make_unique<Aspect>();
        parts.health->guid = "00000000-0000-4000-8000-00000000020" + tag;
        parts.health->incomeParamSelector.name = "HealthIncome";
        parts.health->incomeNoVideoParamSelector.name = "HealthIncomeNoVideo";
        parts.health->speedUpParamSelector.name = "VideoHealthMultiplier";
        parts.health->generators = {parts.generator.get()};
        parts.career = MakeLockedAspect("00000000-0000-4000-8000-00000000030" + tag, "Career");
        parts.social = MakeLockedAspect("00000000-0000-4000-8000-00000000040" + tag, "Social");
        parts.world = std::make_unique<Vesk::World>();
        parts.world->dataName = file;
        parts.world->aspectHealth = parts.health.get();
        parts.world->aspectCareer = parts.career.get();
        parts.world->aspectSocial = parts.social.get();
        worlds.push_back(std::move(parts));
        return worlds.back();
    }

    static std::unique_ptr<Aspect> MakeLockedAspect(const std::string& guid, const std::string& kind) {
        auto aspect = std::make_unique<Aspect>();
        aspect->guid = guid;
        aspect->unlockCost = 1000;
        aspect->incomeParamSelector.name = kind + "Income";
        aspect->incomeNoVideoParamSelector.name = kind + "IncomeNoVideo";
        aspect->speedUpParamSelector.name = "Video" + kind + "Multiplier";
        return aspect;
    }

    Universe& MakeUniverse() {
        universe = std::make_unique<Universe>();
        for (auto& parts : worlds) universe->allWorlds.emplace_back(parts.world.get());
        return *universe;
    }

    void Boot() {
        universe->PreInit();
        universe->Init();
    }

    // A new launch: the same files, new assets of the same shape, fresh statics.
    void Restart(const std::vector<std::pair<std::string, double>>& shape) {
        DropAssets();
        ResetStatics();
        for (const auto& [file, income] : shape) AddWorld(file, income);
        MakeUniverse();
    }

    void DropAssets() {
        universe.reset();
        worlds.clear();
    }

    Vesk::World& W(std::size_t i) { return *worlds.at(i).world; }
    Generator& G(std::size_t i) { return *worlds.at(i).generator; }

    bool FileExists(const std::string& name) {
        return std::filesystem::exists(std::filesystem::path(Documents().Path()) / name);
    }

    std::vector<WorldParts> worlds;
    std::unique_ptr<Universe> universe;
};

}  // namespace WorldTests
