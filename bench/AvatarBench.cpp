// The avatar's two costs that grow with the content:
// - a skin colour change reaching the avatars of the four rooms of the game scene (body, hair and
//   face of each), as the skin-colour popup makes it;
// - the save and the load of a world's customisation records: six managers and 54 items, 60
//   records, stored into a world file and written, then read back and bound.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "economy/storage/BinaryDataStorage.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/rooms/AbstractRoom.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "presentation/custom/Customization.h"

namespace {

void BM_SkinColourChangeReachesTheAvatarsOfFourRooms(benchmark::State& state) {
    const auto folder = BenchSupport::TempFolderPath("avatar-bench");
    BenchSupport::StartGameScene(folder);
    for (int frame = 0; frame < 10; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);

    Vesk::World* world = Universe::Instance()->World();
    // Every room shows its environment: the avatars of all four are awake and listening.
    std::size_t avatars = 0;
    for (AbstractRoom* room : UniverseController::Current()->visualWorld()->rooms()->AllRooms()) {
        room->sceneObject()->SetActive(true);
        avatars += room->GetComponentsInChildren<PlayerAvatar>(false).size();
    }
    if (avatars < 4) {
        state.SkipWithError("fewer than four avatars in the game scene");
        Engine::ResetForTests();
        return;
    }
    bool black = false;
    for (auto _ : state) {
        black = !black;
        world->PersistentData()->SetSkinColor(black ? SkinColor::Black : SkinColor::White);
    }
    state.counters["avatars"] = static_cast<double>(avatars);
    BenchSupport::EndGameScene(folder);
}
BENCHMARK(BM_SkinColourChangeReachesTheAvatarsOfFourRooms)->Unit(benchmark::kMicrosecond);

// Six managers of nine items each: 60 records.
struct Wardrobe {
    std::vector<std::unique_ptr<Customization>> items;
    std::vector<std::unique_ptr<CustomizationManager>> managers;

    Wardrobe() {
        for (int m = 0; m < 6; ++m) {
            auto manager = std::make_unique<CustomizationManager>();
            manager->guid = "00000000-0000-4000-8000-00000000" + std::to_string(1000 + m);
            for (int i = 0; i < 9; ++i) {
                auto item = std::make_unique<CustomClothes>();
                item->guid = "00000000-0000-4000-8000-0000000" + std::to_string(10000 + m * 100 + i);
                item->isDefault = i == 0;
                manager->customizations.emplace_back(item.get());
                items.push_back(std::move(item));
            }
            manager->WakeUp();
            managers.push_back(std::move(manager));
        }
        for (std::size_t i = 0; i < items.size(); i += 2) items[i]->SetIsBought(true);
        for (auto& manager : managers) manager->SetSelected(manager->customizations.back().Get());
    }
};

void BM_SaveSixtyCustomisationRecords(benchmark::State& state) {
    const auto path = BenchSupport::MakeTempFolder("avatar-save", false) / "world.dat";
    Wardrobe wardrobe;
    for (auto _ : state) {
        BinaryDataStorage storage(path.string());
        for (auto& manager : wardrobe.managers) manager->Save(storage);
        storage.Save();
    }
}
BENCHMARK(BM_SaveSixtyCustomisationRecords)->Unit(benchmark::kMicrosecond);

void BM_LoadSixtyCustomisationRecords(benchmark::State& state) {
    const auto path = BenchSupport::MakeTempFolder("avatar-load", false) / "world.dat";
    Wardrobe wardrobe;
    {
        BinaryDataStorage storage(path.string());
        for (auto& manager : wardrobe.managers) manager->Save(storage);
        storage.Save();
    }
    for (auto _ : state) {
        BinaryDataStorage storage(path.string());
        for (auto& manager : wardrobe.managers) manager->Load(storage);
        benchmark::DoNotOptimize(wardrobe.managers.front()->Selected());
    }
}
BENCHMARK(BM_LoadSixtyCustomisationRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
