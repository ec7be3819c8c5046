#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/time/Application.h"
#include "presentation/world/VisualWorld.h"
#include "tests/economy/world/WorldFixture.h"
#include "ui/main/UIViewsController.h"

namespace {

using Vesk::SecuredDouble;

// Saves on pause, as the bootstrap object of the first scene does.
class PauseSaver : public Engine::Behaviour {
protected:
    void OnApplicationPause(bool paused) override {
        if (!paused) return;
        if (UniverseController* controller = UniverseController::Current()) controller->Save();
    }
};

class EndToEndTest : public WorldTests::WorldFixture {
protected:
    // The game scene of one launch: the universe controller, a visual world and a main screen.
    void LoadGameScene() {
        scene = MakeScene("GameScene");
        MakeObject("VisualWorld")->AddComponent<VisualWorld>();
        MakeObject("Screen")->AddComponent<UIViewsController>();
        MakeObject("Bootstrap")->AddComponent<PauseSaver>();
        Engine::SceneObject* object = MakeObject("Universe");
        object->SetActive(false);
        auto* controller = object->AddComponent<UniverseController>();
        controller->universe = universe.get();
        object->SetActive(true);
    }

    void CloseGame() {
        for (Engine::SceneObject* root : scene->GetRootObjects()) Engine::Object::DestroyImmediate(root);
        Engine::SceneManager::UnloadScene(scene);
    }

    // What the generator view does when its upgrade button is pressed.
    void BuyGenerator(Generator& g, int repeats) {
        Vesk::World* world = Vesk::World::Current();
        const auto [count, cost] = g.GetUpgrades(world->Gold(), repeats);
        if (count <= 0) return;
        const SecuredDouble charged = g.BulkUpgrades(static_cast<std::int32_t>(count));
        EXPECT_DOUBLE_EQ(charged.Value(), cost.Value());
        world->SpendGold(charged);
    }

    // What the locked tab's unlock button does.
    void UnlockAspect(Aspect& aspect) {
        Vesk::World* world = Vesk::World::Current();
        if (aspect.IsUnlocked().value() || world->Gold() < aspect.unlockCost) return;
        world->SpendGold(aspect.unlockCost);
        aspect.IsUnlocked().SetValue(true);
    }

    Engine::Scene* scene = nullptr;
};

TEST_F(EndToEndTest, PlaySaveOnPauseRestartAndCollectOfflineIncome) {
    AddWorld("man.dat", 5.0);
    AddWorld("woman.dat", 1.0);
    MakeUniverse();
    LoadGameScene();
    EXPECT_FALSE(FileExists("man.dat"));
    EXPECT_EQ(Vesk::World::Current(), &W(0));
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 100.0);

    // 100 gold buys levels at 10 + 10 n: 10 + 20 + 30 + 40 = 100 for four levels.
    BuyGenerator(G(0), 10);
    EXPECT_EQ(G(0).CurrentLevel(), 4);
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), 0.0);
    EXPECT_TRUE(FileExists("man.dat"));  // the first unlock of a generator saves at once

    RunSeconds(60.0);  // 20 gold a second
    EXPECT_NEAR(W(0).Gold().Value(), 1200.0, 20.0);
    UnlockAspect(*worlds[0].career);
    EXPECT_TRUE(worlds[0].career->IsUnlocked().value());
    const double goldAtPause = W(0).Gold().Value();

    Engine::Application::Pause(true);
    Engine::Application::Pause(false);
    CloseGame();

    // Two hours later the game starts again from its files.
    SetDeviceUtcNow(Engine::DateTime(2024, 1, 1, 14, 0, 0, Engine::DateTimeKind::Utc));
    Restart({{"man.dat", 5.0}, {"woman.dat", 1.0}});
    LoadGameScene();
    ASSERT_EQ(Vesk::World::Current(), &W(0));
    EXPECT_EQ(G(0).CurrentLevel(), 4);
    EXPECT_TRUE(worlds[0].career->IsUnlocked().value());
    EXPECT_DOUBLE_EQ(W(0).Gold().Value(), goldAtPause + 20.0);  // the new launch's first tick
    const double away = W(0).TimeSinceLastActive();
    EXPECT_DOUBLE_EQ(away, 7200.0);  // saved at the pause, at noon
    EXPECT_DOUBLE_EQ(W(0).GetOfflineIncome(away).Value(), 6000.0);  // 20 a second, one hour, one twelfth

    // The woman world keeps its own gold; the diamonds bought here are shared.
    UniverseController::Current()->SwitchWorld();
    EXPECT_EQ(Vesk::World::Current(), &W(1));
    EXPECT_DOUBLE_EQ(W(1).Gold().Value(), 100.0);
    Inventory::Product gems;
    gems.id = "gem_pack_2";
    gems.bonuses = {Inventory::Bonus{Inventory::BonusType::Gem, 40, {}}};
    PurchaseHandler::OnPurchased(&gems);
    EXPECT_DOUBLE_EQ(W(0).Diamond().Value(), 40.0);
}

}  // namespace
