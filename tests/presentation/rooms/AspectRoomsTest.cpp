/*
 * Checks how rooms swap their contents when the game state behind them changes. One fixture builds
 * a Health room from numbered environment templates, then raises the aspect's visual level and
 * watches the stage, camera, fireworks, popup, interface block and flying cash; the other builds a
 * living room and changes its active environment and selected sofas. Environment templates are
 * registered by name and listed in a RoomResources that the world points to, ready before the room
 * gets its world. Swaps are expected at once, while glides and the popup need time to run.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/parameters/Parameters.h"
#include "platform/core/Object.h"
#include "presentation/camera/RoomCameraTemplate.h"
#include "presentation/cash/FlyingCashController.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/rooms/GeneratorVisual.h"
#include "presentation/rooms/LivingRoom.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "presentation/rooms/RoomResources.h"
#include "presentation/rooms/RoomTemplates.h"
#include "tests/presentation/PresentationFixture.h"
#include "ui/main/CommonUI.h"
#include "ui/main/UIBlocker.h"
#include "ui/popups/UpgradeCongratzPopup.h"

namespace {

using namespace PresentationTests;
using Engine::SceneObject;

// Counts how often its object is switched on (the fireworks restarting).
class EnableProbe : public Engine::Behaviour {
public:
    // Setup zeroes this once the scene stands, so a test counts from there.
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

class RoomsFixture : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // Block requests are static and outlive a test, so one left behind earlier would make
        // IsBlocking true here from the start.
        UIBlocker::ClearRequests();
        resources = std::make_unique<RoomResources>();
    }
    void TearDown() override {
        UIBlocker::ClearRequests();
        PresentationFixture::TearDown();
    }

    // A pose template: a rig of its own, as the room's poses are.
    void AddPose(SceneObject* parent, Engine::Vector3 at) {
        SceneObject* pose = MakeObject("Pose", parent);
        pose->transform()->SetLocalPosition(at);
        SceneObject* cameraObject = MakeObject("Pose Camera", pose);
        cameraObject->AddComponent<Engine::Camera>()->orthographicSize = 5.0f;
        pose->AddComponent<RoomCamera>();
        pose->AddComponent<RoomCameraTemplate>();
    }

    // An environment template registered under `name`: a news banner, a pose and a pivot.
    AspectRoomEnvironment* EnvTemplate(const std::string& name, float poseX) {
        SceneObject* object = MakeTemplate(name);
        auto* env = object->AddComponent<AspectRoomEnvironment>();
        MakeObject("New!", object)->AddComponent<AspectRoomNews>();
        // The pose's x tells the stages apart: once the camera has settled, its own x shows which
        // template it looks at.
        AddPose(object, {poseX, 0.0f, -10.0f});
        MakeObjectWith<RoomCameraPivot>("Stage Pivot", object);
        // RoomResources refers to templates by string, so this must be the same name that the
        // caller puts in its envs list.
        RoomTemplates::Register(name, object);
        return env;
    }

    // The Health room over a booted world whose Health aspect has two visual-evolving
    // generators besides the first one, with `templates` environments.
    AspectRoom* Setup(int templates) {
        AddWorld("man.dat", 2.0);
        for (int i = 0; i < 2; ++i) {
            Generator& g = builders[0]->AddGenerator(AspectType::Health, "00000000-0000-4000-8000-0000000005" + std::to_string(i),
                                                     {10, 10, 0, 3});
            g.evolveVisual = true;
            // The address is kept while further generators are added, so the builder must not move
            // the ones it has already handed out.
            visualGenerators.push_back(&g);
        }
        RoomResources::AspectRoomEnvs entry;
        entry.type = AspectType::Health;
        for (int i = 0; i < templates; ++i) {
            const std::string name = "Test/Health/Env" + std::to_string(i);
            // Poses stand at x = 0, 3, 6 and so on, which is why a camera settled on stage 1 is
            // expected at 3.
            EnvTemplate(name, static_cast<float>(i) * 3.0f);
            entry.envs.push_back({name});
        }
        resources->aspectRoomEnvs.push_back(entry);
        // The world gets a bare pointer. The fixture keeps ownership, and its member lives until
        // after TearDown.
        W(0).roomResources = resources.get();
        MakeUniverse();
        Boot();

        MakeVisualWorld();
        SceneObject* congratz = MakeObject("Congratz", popups->sceneObject());
        congratzPopup = congratz->AddComponent<UpgradeCongratzPopup>();
        congratz->SetActive(false);
        cash = MakeObjectWith<FlyingCashController>("Flying Cash", visual->sceneObject());
        auto* common = MakeObjectWith<CommonUI>("Common UI");
        SceneObject* fireworks = MakeObject("Fireworks", common->sceneObject());
        fireworksProbe = fireworks->AddComponent<EnableProbe>();
        common->congratzFirework = fireworks;
        Step();
        // Building the fireworks can already switch the probe on; without this reset that would
        // count as a celebration.
        fireworksProbe->enables = 0;

        room = MakeRoom<AspectRoom>("Health Room", rooms->sceneObject());
        room->aspectType = AspectType::Health;
        rooms->aspectRooms.emplace_back(room);
        visual->PreInit();
        // The room gets its world before it is activated, so the first stage is built as part of a
        // world change and not as an unlock.
        room->OnWorldChanged(&W(0));
        room->Activate();
        Step();
        return room;
    }

    int VisualLevel() { return worlds[0].health->VisualLevel().value(); }
    // Looks the banner up afresh on each call, because a swap replaces the environment and a kept
    // pointer would dangle. The search includes inactive children, since a hidden banner is just
    // what some tests check. Returns null only when the room has no environment; an environment
    // without a banner would crash here.
    SceneObject* News() {
        AspectRoomEnvironment* env = room->CurrentEnvironment();
        return env ? env->GetComponentInChildren<AspectRoomNews>(true)->sceneObject() : nullptr;
    }

    std::unique_ptr<RoomResources> resources;
    // The two generators with evolveVisual set. The first upgrade of one of them takes the visual
    // level from 0 to 1.
    std::vector<Generator*> visualGenerators;
    AspectRoom* room = nullptr;
    UpgradeCongratzPopup* congratzPopup = nullptr;
    FlyingCashController* cash = nullptr;
    EnableProbe* fireworksProbe = nullptr;
};

// With three templates the valid indices are 0 to 2, so level 5 must land on index 2. No frame is
// run after the level is set, so the swap has to happen inside SetValue.
TEST_F(RoomsFixture, LevelsPastTheLastTemplateReuseIt) {
    Setup(3);
    EXPECT_EQ(room->CurrentEnvironment()->sceneObject()->name(), "Test/Health/Env0 (Clone)");
    EXPECT_FALSE(News()->activeSelf()) << "no news at a world change";
    worlds[0].health->VisualLevel().SetValue(5);
    ASSERT_NE(room->CurrentEnvironment(), nullptr);
    EXPECT_EQ(room->CurrentEnvironment()->sceneObject()->name(), "Test/Health/Env2 (Clone)");
    EXPECT_EQ(room->GetComponentsInChildren<AspectRoomEnvironment>(true).size(), 1u) << "the old one is gone";
}

// The Health entry exists but its list is empty, so there is no last template to fall back on.
TEST_F(RoomsFixture, AMissingTemplateLeavesTheRoomEmptyAndSaysSo) {
    Setup(0);
    EXPECT_EQ(room->CurrentEnvironment(), nullptr);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "No environment for"));
}

TEST_F(RoomsFixture, ANewStageIsCelebrated) {
    // Lifts the camera for the panel. It is set before Setup so that the rig already has it when
    // the room is built; the snapshot checks at the end rely on it.
    MainGameTabs::DesiredCamBottomY().SetValue(0.5f);
    Setup(3);
    // Taken before the upgrade, so that the reward can later be shown to use the income after it.
    const double base = W(0).Parameters()->BaseIncomeNoVideo()->Value().Value();
    ASSERT_EQ(VisualLevel(), 0);
    visualGenerators[0]->Upgrade();
    ASSERT_EQ(VisualLevel(), 1);
    EXPECT_EQ(room->CurrentEnvironment()->sceneObject()->name(), "Test/Health/Env1 (Clone)");
    EXPECT_TRUE(News()->activeSelf());
    EXPECT_EQ(fireworksProbe->enables, 1);
    EXPECT_FALSE(room->shouldSpawnFlyingCash());
    EXPECT_TRUE(UIBlocker::IsBlocking());
    RoomCamera* rig = room->roomCamera();
    // The transition is checked after one frame, not straight after the upgrade.
    Step();
    EXPECT_TRUE(rig->CameraTransitioning.GetValue()) << "the camera glides to the new stage";
    // Long enough for the glide to end, yet well before the popup is due.
    RunSeconds(0.4);
    EXPECT_FALSE(rig->CameraTransitioning.GetValue());
    EXPECT_NEAR(rig->transform()->position().x, 3.0f, 1e-3f);
    EXPECT_FALSE(congratzPopup->IsShown());
    // Brings the total to about 1.05 seconds, just past the one-second delay of the popup.
    RunSeconds(0.65);
    ASSERT_TRUE(congratzPopup->IsShown()) << "a second after the unlock";
    EXPECT_FALSE(UIBlocker::IsBlocking());
    EXPECT_EQ(congratzPopup->DataAspect(), worlds[0].health);
    const double newBase = W(0).Parameters()->BaseIncomeNoVideo()->Value().Value();
    EXPECT_GT(newBase, base);
    // The reward is 90 times the base income as it stands after the upgrade. The check above that
    // the income really grew is what makes this one able to tell the two values apart.
    EXPECT_DOUBLE_EQ(congratzPopup->Reward().Value(), 90.0 * newBase);
    ASSERT_NE(congratzPopup->Texture(), nullptr);
    EXPECT_EQ(congratzPopup->Texture()->width(), 540);
    // The snapshot was taken at 1.4 times the size the camera has without the panel's lift (the
    // lift widens the view by 1.5^1.1); the lift is back afterwards.
    const float unlifted = rig->cam()->orthographicSize / std::pow(1.5f, 1.1f);
    // 1.5^1.1 is about 1.562. With an unlifted size of 5, the live camera would read about 7.81
    // and the snapshot 7.0, so a picture taken with the lift still on would fail.
    EXPECT_NEAR(rig->cam()->lastRender().orthographicSize, unlifted * 1.4f, 1e-3f);
    EXPECT_LT(rig->viewportOffset->localPosition().y, -0.1f);
    EXPECT_FALSE(room->shouldSpawnFlyingCash());
    // About 2.05 seconds after the unlock, so the two-second pause has just run out.
    RunSeconds(1.0);
    EXPECT_TRUE(room->shouldSpawnFlyingCash()) << "two seconds without cash";
}

TEST_F(RoomsFixture, ARefreshRebuildsButCelebratesNothing) {
    Setup(3);
    SceneObject* before = room->CurrentEnvironment()->sceneObject();
    // A Ref turns false when its object is destroyed, which the plain pointer cannot show. From
    // the refresh on, the plain pointer must not be followed.
    Engine::Ref<SceneObject> beforeRef(before);
    worlds[0].health->RefreshVisualLevel();
    EXPECT_FALSE(beforeRef);
    EXPECT_TRUE(News()->activeSelf());
    EXPECT_EQ(fireworksProbe->enables, 0);
    EXPECT_FALSE(UIBlocker::IsBlocking());
    EXPECT_TRUE(room->shouldSpawnFlyingCash());
    // Longer than the popup's one-second delay, so a celebration started by mistake would have
    // shown itself by now.
    RunSeconds(1.5);
    EXPECT_FALSE(congratzPopup->IsShown());
}

TEST_F(RoomsFixture, NewsGoAwayOnceThePlayerLeaves) {
    Setup(3);
    visualGenerators[0]->Upgrade();
    EXPECT_TRUE(News()->activeSelf());
    // Lets the one-second celebration finish first, so that it is the leaving, and not an
    // interrupted celebration, that takes the banner down.
    RunSeconds(1.2);
    room->Deactivate();
    room->Activate();
    EXPECT_FALSE(News()->activeSelf());
}

TEST_F(RoomsFixture, HidingMidCelebrationReleasesTheBlockAndGivesCashBack) {
    Setup(3);
    visualGenerators[0]->Upgrade();
    // Stops halfway through the second in which the interface is blocked and the popup is still
    // pending.
    RunSeconds(0.5);
    EXPECT_TRUE(UIBlocker::IsBlocking());
    room->Deactivate();
    EXPECT_FALSE(UIBlocker::IsBlocking()) << "the interface never stays blocked";
    // Outlasts both the popup's one second and the cash pause's two, so a timer that survived the
    // hiding would have fired.
    RunSeconds(3.0);
    EXPECT_FALSE(congratzPopup->IsShown());
    room->Activate();
    EXPECT_TRUE(room->shouldSpawnFlyingCash()) << "the pause was cut short, not the cash";
}

// The level still reaches a deactivated room: the stage is replaced so that it is right on the
// next visit, but the celebration is refused with a logged error.
TEST_F(RoomsFixture, AHiddenRoomSwapsItsStageWithoutCelebrating) {
    Setup(3);
    room->Deactivate();
    visualGenerators[0]->Upgrade();
    EXPECT_EQ(room->CurrentEnvironment()->sceneObject()->name(), "Test/Health/Env1 (Clone)");
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "Room is not active"));
    EXPECT_EQ(fireworksProbe->enables, 0);
    EXPECT_FALSE(UIBlocker::IsBlocking());
}

TEST_F(RoomsFixture, TheSelectedGeneratorsVisualIsShown) {
    // Visual templates for the first and the second generator, each with its own pose.
    RoomResources::GeneratorVisuals entry;
    entry.type = AspectType::Health;
    Setup(1);
    // The second visual generator is left out on purpose; it later serves as the selection that
    // has no visual.
    const std::vector<Generator*> owners = {&G(0), visualGenerators[0]};
    for (std::size_t i = 0; i < owners.size(); ++i) {
        const std::string name = "Test/Health/Viz" + std::to_string(i);
        SceneObject* object = MakeTemplate(name);
        object->AddComponent<GeneratorVisual>()->generator = owners[i];
        // The poses stand at x = 10 and 15, apart from the environment's own at 0, so the camera's
        // x shows whose pivot it follows.
        AddPose(object, {10.0f + 5.0f * static_cast<float>(i), 0.0f, -10.0f});
        MakeObjectWith<RoomCameraPivot>("Viz Pivot", object);
        RoomTemplates::Register(name, object);
        entry.vizs.push_back({name});
    }
    // The world already points to these resources, so an entry added after Setup is still found
    // when the visuals are built below.
    resources->generatorVisuals.push_back(entry);
    SceneObject* holder = MakeObject("Visuals", room->sceneObject());
    auto* selected = holder->AddComponent<SelectedGeneratorVisual>();
    // The component was added after the room got its world, so the call is made by hand; it is
    // what fills vizs.
    selected->PostWorldChanged(&W(0));
    ASSERT_EQ(selected->vizs.size(), 2u);

    worlds[0].health->SelectedGenerator().SetValue(Engine::Ref<Generator>(visualGenerators[0]));
    EXPECT_EQ(selected->ActiveVisual(), selected->vizs[1].Get());
    EXPECT_FALSE(selected->vizs[0]->isShowing());
    EXPECT_TRUE(selected->vizs[1]->isShowing());
    EXPECT_EQ(room->ActiveCameraPivot(), selected->vizs[1]->SelfCamPivot());
    RunSeconds(0.5);
    EXPECT_NEAR(room->roomCamera()->transform()->position().x, 15.0f, 1e-3f);

    // A generator without a visual: the first one stands in.
    worlds[0].health->SelectedGenerator().SetValue(Engine::Ref<Generator>(visualGenerators[1]));
    EXPECT_EQ(selected->ActiveVisual(), selected->vizs[0].Get());
    EXPECT_TRUE(selected->vizs[0]->isShowing());
    EXPECT_FALSE(selected->vizs[1]->isShowing());
    // The flag matters when a visual is chosen, so UpdateVisual is called to choose again. With
    // the fallback off, nothing is active and the first visual is hidden too.
    selected->useFirstVisualIfNone = false;
    selected->UpdateVisual(false);
    EXPECT_EQ(selected->ActiveVisual(), nullptr);
    EXPECT_FALSE(selected->vizs[0]->isShowing());
}

// The living room.

class LivingRoomsFixture : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        resources = std::make_unique<RoomResources>();
        for (int i = 0; i < 2; ++i) {
            envs.push_back(std::make_unique<LivingEnv>());
            envs.back()->SetName("Env" + std::to_string(i));
        }
        AddWorld("man.dat");
        life = &builders[0]->Living();
        for (int i = 0; i < 2; ++i) {
            sofas.push_back(std::make_unique<LivingItem>());
            sofas.back()->itemGroup = LivingItemGroup::Sofa;
            sofas.back()->SetLivingEnv(envs[0].get());
        }
        std::vector<Engine::Ref<LivingItem>> items;
        for (auto& sofa : sofas) items.emplace_back(sofa.get());
        life->SetSortedItems(items);
        // Chosen before the room exists, so that envs[0] is the first environment the room builds.
        life->ActiveEnv().SilentSet(Engine::Ref<LivingEnv>(envs[0].get()));

        for (int i = 0; i < 2; ++i) {
            const std::string name = "Test/Living/Env" + std::to_string(i);
            SceneObject* object = MakeTemplate(name);
            object->AddComponent<LivingRoomEnvironment>()->env = envs[static_cast<std::size_t>(i)].get();
            // Only the first environment is furnished, so switching to the second one hides both
            // sofas with their parent.
            if (i == 0) {
                defaultSofa = Furniture(object, "Default Sofa", nullptr);
                chosenSofa = Furniture(object, "Chosen Sofa", sofas[1].get());
                chosenSofa->needCameraTilt = true;
                // Deliberately beyond the 10 degrees that the upgrade test allows its pivot, so
                // that the clamp shows.
                chosenSofa->cameraTiltX = 15.0f;
                MakeObjectWith<LivingRoomObjectAnimator>("Pop", chosenSofa->sceneObject());
            }
            RoomTemplates::Register(name, object);
            resources->livingRoomEnvs.push_back({name});
        }
        W(0).roomResources = resources.get();
        MakeVisualWorld();
        room = MakeRoom<LivingRoom>("Living Room", rooms->sceneObject());
        rooms->livingRoom = room;
        visual->PreInit();
        room->OnWorldChanged(&W(0));
        room->Activate();
        Step();
    }

    LivingRoomObject* Furniture(SceneObject* env, const std::string& name, LivingItem* item) {
        auto* object = MakeObjectWith<LivingRoomObject>(name, env);
        object->item = item;
        if (!item) {
            object->defaultItemGroup = LivingItemGroup::Sofa;
            object->defaultEnv = envs[0].get();
        }
        return object;
    }
    // The copy in the room of a template's furniture object.
    LivingRoomObject* InRoom(const std::string& name) {
        // Inactive objects are searched too, as hidden furniture is part of what is checked.
        // Matching by plain name works because only the root of a copy gets the "(Clone)" suffix.
        // Returns null when nothing matches.
        for (LivingRoomObject* object : room->GetComponentsInChildren<LivingRoomObject>(true)) {
            if (object->sceneObject()->name() == name) return object;
        }
        return nullptr;
    }

    // Declared before the sofas, which point into it: members are destroyed in reverse order, so
    // the environments go last.
    std::vector<std::unique_ptr<LivingEnv>> envs;
    std::vector<std::unique_ptr<LivingItem>> sofas;
    std::unique_ptr<RoomResources> resources;
    LivingLife* life = nullptr;
    LivingRoom* room = nullptr;
    // This and chosenSofa belong to the template, not to the room. Use InRoom to get the copy
    // whose visibility the room changes.
    LivingRoomObject* defaultSofa = nullptr;
    LivingRoomObject* chosenSofa = nullptr;
};

// Unlike an aspect room, which destroys its old stage, the living room hides an environment and
// shows the same object again, so the pointer compared here stays valid.
TEST_F(LivingRoomsFixture, EnvironmentsAreBuiltOnceAndReused) {
    ASSERT_NE(room->CurrentEnvironment(), nullptr);
    LivingRoomEnvironment* first = room->CurrentEnvironment();
    EXPECT_EQ(first->env.Get(), envs[0].get());
    life->ActiveEnv().SetValue(Engine::Ref<LivingEnv>(envs[1].get()));
    EXPECT_EQ(room->CurrentEnvironment()->env.Get(), envs[1].get());
    EXPECT_FALSE(first->sceneObject()->activeSelf());
    life->ActiveEnv().SetValue(Engine::Ref<LivingEnv>(envs[0].get()));
    EXPECT_EQ(room->CurrentEnvironment(), first);
    EXPECT_TRUE(first->sceneObject()->activeSelf());
    EXPECT_EQ(room->instantiatedEnvironments().size(), 2u);
}

TEST_F(LivingRoomsFixture, TheDefaultSofaStandsInUntilOneIsChosen) {
    LivingRoomObject* standIn = InRoom("Default Sofa");
    LivingRoomObject* chosen = InRoom("Chosen Sofa");
    ASSERT_NE(standIn, nullptr);
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(standIn->sceneObject()->activeSelf());
    EXPECT_FALSE(chosen->sceneObject()->activeSelf());

    sofas[1]->Select(true, true);
    EXPECT_FALSE(standIn->sceneObject()->activeSelf());
    EXPECT_TRUE(chosen->sceneObject()->activeSelf());
    auto* pop = chosen->GetComponentInChildren<LivingRoomObjectAnimator>(true);
    EXPECT_TRUE(pop->sceneObject()->activeSelf()) << "it appears with its animation";

    // Another environment's selection changes keep reaching it while it is hidden.
    life->ActiveEnv().SetValue(Engine::Ref<LivingEnv>(envs[1].get()));
    // Deselected while envs[1] is active; the hidden copies must take the change in, or the chosen
    // sofa would still be showing on return.
    sofas[1]->Select(false, false);
    life->ActiveEnv().SetValue(Engine::Ref<LivingEnv>(envs[0].get()));
    EXPECT_TRUE(standIn->sceneObject()->activeSelf());
    EXPECT_FALSE(chosen->sceneObject()->activeSelf());
}

TEST_F(LivingRoomsFixture, UpgradingTurnsTheCameraWithinItsPivotsRange) {
    sofas[1]->Select(true, true);
    RoomCamera* rig = room->roomCamera();
    RoomCameraPivot* pivot = rig->TargetPivot();
    ASSERT_NE(pivot, nullptr);
    // The sofa asks for a tilt of 15, so this range cuts it to 10.
    pivot->horzTiltRange = {-10.0f, 10.0f};
    sofas[1]->OnUpgraded.Invoke(*sofas[1]);
    EXPECT_FLOAT_EQ(rig->PivotTiltValue().x, 10.0f);
    EXPECT_TRUE(rig->CameraTransitioning.GetValue()) << "the turn holds the camera";
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(rig->PivotTiltValue().x, 10.0f);
    EXPECT_FALSE(rig->CameraTransitioning.GetValue());
    // Another item's upgrade turns nothing.
    rig->SetPivotTiltValues(0.0f, 0.0f);
    // The event comes from the second sofa but names the first as the upgraded item; the item
    // passed along is what counts.
    sofas[1]->OnUpgraded.Invoke(*sofas[0]);
    chosenSofa->OnItemUpgraded(*sofas[0]);
    EXPECT_FLOAT_EQ(rig->PivotTiltValue().x, 0.0f);
}

}  // namespace
