#pragma once
// Small worlds for the world and universe tests, made with TestSupport::WorldBuilder: each world
// has a Health aspect (free, so it unlocks at begin) with one generator whose income per level is
// set by the test, and Career and Social aspects without generators that cost 1,000 gold to
// unlock. The process-wide statics that a fresh process would start without are reset around each
// test, and again by Restart(), which builds new assets over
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
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "foundation/events/EventDispatcher.h"
#include "platform/runtime/GlobalState.h"
#include "services/store/PurchaseHandler.h"
#include "services/store/Store.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/WorldBuilder.h"

namespace WorldTests {

// The parts of one built world; the fixture's builders own them.
struct WorldParts {
    Generator* generator = nullptr;
    Aspect* health = nullptr;
    Aspect* career = nullptr;
    Aspect* social = nullptr;
    Vesk::World* world = nullptr;
};

inline void ResetStatics() {
    // A fresh process has no write on its way and no outcome to hear of.
    SaveWriter::Instance().Wait();
    static_cast<void>(SaveWriter::Instance().TakeResults());
    Engine::GlobalState::ClearGame();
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
        const std::string tag = std::to_string(worlds.size());
        auto built = std::make_unique<TestSupport::WorldBuilder>(file);
        WorldParts parts;
        parts.generator = &built->AddGenerator(AspectType::Health, "00000000-0000-4000-8000-00000000010" + tag,
                                               {10, 10, 0, incomePerLevel});
        parts.health = &built->Aspect(AspectType::Health);
        parts.career = &built->Aspect(AspectType::Career);
        parts.social = &built->Aspect(AspectType::Social);
        parts.health->guid = "00000000-0000-4000-8000-00000000020" + tag;
        parts.career->guid = "00000000-0000-4000-8000-00000000030" + tag;
        parts.social->guid = "00000000-0000-4000-8000-00000000040" + tag;
        parts.career->unlockCost = 1000;
        parts.social->unlockCost = 1000;
        parts.world = &built->World();
        builders.push_back(std::move(built));
        worlds.push_back(parts);
        return worlds.back();
    }

    Universe& MakeUniverse() {
        universe = std::make_unique<Universe>();
        for (auto& parts : worlds) universe->allWorlds.emplace_back(parts.world);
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
        // A process that ends waits for its saves; the next launch reads them.
        SaveWriter::Instance().Wait();
        universe.reset();
        worlds.clear();
        builders.clear();
    }

    Vesk::World& W(std::size_t i) { return *worlds.at(i).world; }
    Generator& G(std::size_t i) { return *worlds.at(i).generator; }

    // What is on disk once the writer thread has written everything queued.
    bool FileExists(const std::string& name) {
        SaveWriter::Instance().Wait();
        return std::filesystem::exists(std::filesystem::path(Documents().Path()) / name);
    }

    std::vector<WorldParts> worlds;
    std::vector<std::unique_ptr<TestSupport::WorldBuilder>> builders;
    std::unique_ptr<Universe> universe;
};

}  // namespace WorldTests
