/*
 * Runs a UniverseController against a small scene and checks what it drives: start-up order, the
 * income tick, world switching, the shop queue, the world data provider, autosave and blocking
 * saves. The fixture builds two worlds, a visual world with two rooms, a screen and a tutorial,
 * but leaves the controller out, so a test can prepare state before calling StartController.
 * Recording doubles write into a shared journal or count calls, and save tests read the files back
 * from disk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/UniverseScene.h"
#include "economy/world/UniversalUpdatePasser.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "tests/economy/world/WorldFixture.h"
#include "ui/main/IUIViewBase.h"
#include "ui/main/UIViewsController.h"
#include "ui/tutorial/TutorialUI.h"

namespace {

using Vesk::SecuredDouble;

// Null means nothing is recorded. A test points it at a local vector and must set it back to null
// before that vector goes away, since views and rooms can still call Note.
std::vector<std::string>* journal = nullptr;

void Note(const std::string& line) {
    if (journal) journal->push_back(line);
}

// Tells whether the model had finished its own start at the moment of the call, which lets a
// journal line prove the order between the universe and the views.
std::string UniverseState() {
    Universe* u = Universe::Instance();
    return u && u->HasInit() ? "started" : "starting";
}

class RecordingRoot : public VisualWorldRootObject {
public:
    void PreInit() override { Note("visual.PreInit " + UniverseState()); }
    void Init() override { Note("visual.Init " + UniverseState()); }
};

class RecordingView : public UIViewBase {
public:
    void PreInit() override { Note("view.PreInit " + UniverseState()); }
    void Init() override { Note("view.Init " + UniverseState()); }
    // A rise in this count is how the tests see that the interface was refreshed.
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

class TestRoom : public AbstractRoom {
public:
    // Set by the fixture after the component is added, so it is still None while the component is
    // being created.
    RoomType type = RoomType::None;
    RoomType roomType() const override { return type; }
    void Activate() override {
        AbstractRoom::Activate();
        Note("room " + Engine::Enums::Text(type));
    }
};

class ControllerTest : public WorldTests::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        MakeScene();
        AddWorld("man.dat", 2.0);
        AddWorld("woman.dat", 3.0);
        MakeUniverse();
        Engine::SceneObject* visual = MakeObject("VisualWorld");
        visual->AddComponent<VisualWorld>();
        root = MakeObjectWith<RecordingRoot>("Root", visual);
        rooms = MakeObjectWith<RoomController>("Rooms", visual);
        MakeObjectWith<TestRoom>("Health", rooms->sceneObject())->type = RoomType::Health;
        MakeObjectWith<TestRoom>("Living", rooms->sceneObject())->type = RoomType::Living;
        Engine::SceneObject* screen = MakeObject("Screen");
        views = screen->AddComponent<UIViewsController>();
        view = MakeObjectWith<RecordingView>("View", screen);
        tutorial = MakeObjectWith<TutorialUI>("Tutorial");
    }
    void TearDown() override {
        // Also covers a test that left early through a failed ASSERT: its vector is already gone,
        // and the base teardown must not record into it.
        journal = nullptr;
        WorldFixture::TearDown();
    }

    // Adds the controller to an inactive object so that it does not start before its universe and
    // interval are set. SetActive(true) then runs the whole start-up before it returns, which is
    // why callers can check results on the next line.
    UniverseController* StartController(float interval = 1.0f) {
        Engine::SceneObject* object = MakeObject("Universe");
        object->SetActive(false);
        controller = object->AddComponent<UniverseController>();
        controller->universe = universe.get();
        controller->universalUpdateInterval = interval;
        object->SetActive(true);
        return controller;
    }

    double Gold(std::size_t i) { return W(i).Gold().Value(); }

    RecordingRoot* root = nullptr;
    RoomController* rooms = nullptr;
    UIViewsController* views = nullptr;
    RecordingView* view = nullptr;
    TutorialUI* tutorial = nullptr;
    UniverseController* controller = nullptr;
};

TEST_F(ControllerTest, StartUpRunsInOrderAndThenDeliversWhatTheShopQueued) {
    std::vector<std::string> recorded;
    journal = &recorded;
    Inventory::Product gems;
    gems.id = "gem_pack_2";
    gems.bonuses = {Inventory::Bonus{Inventory::BonusType::Gem, 30, {}}};
    // No controller exists yet, so the purchase can only be queued; the start-up below has to
    // deliver it.
    PurchaseHandler::OnPurchased(&gems);
    PurchaseHandler::OnStoreReady();
    ASSERT_EQ(PurchaseHandler::PurchasesQueue.Count(), 1u);

    StartController();
    journal = nullptr;

    // Both PreInit calls come before the universe has started and both Init calls after it, with
    // the visual world ahead of the view each time. Of the two rooms only Living is activated.
    EXPECT_EQ(recorded, (std::vector<std::string>{"visual.PreInit starting", "view.PreInit starting", "visual.Init started",
                                                  "view.Init started", "room Living"}));
    EXPECT_EQ(root->GetVisualWorld(), controller->visualWorld());
    EXPECT_EQ(view->Controller(), views);
    EXPECT_EQ(tutorial->PendingSteps().size(), 5u);
    EXPECT_EQ(PurchaseHandler::PurchasesQueue.Count(), 0u);
    EXPECT_DOUBLE_EQ(universe->Diamond().Value(), 30.0);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "[UniverseController] OnStoreReady: VIP False"));
    EXPECT_EQ(UniverseController::Current(), controller);
}

TEST_F(ControllerTest, WithoutTheGamesSceneTheControllerStartsTheModelAloneAndTheShopWaits) {
    std::vector<std::string> recorded;
    journal = &recorded;
    Inventory::Product gems;
    gems.id = "gem_pack_2";
    gems.bonuses = {Inventory::Bonus{Inventory::BonusType::Gem, 30, {}}};
    PurchaseHandler::OnPurchased(&gems);

    // The scene is what links the controller to views and shop. Without it the controller still
    // starts the universe but finds no visual world and takes no purchases.
    UniverseController::SetScene(nullptr);
    StartController();
    journal = nullptr;
    // These values are read before the scene is installed again, because installing it changes
    // what visualWorld() returns.
    const bool started = universe->HasInit();
    VisualWorld* visual = controller->visualWorld();
    controller->SwitchWorld();
    const std::size_t queued = PurchaseHandler::PurchasesQueue.Count();
    UniverseScene::Install();

    EXPECT_TRUE(started);
    EXPECT_EQ(recorded, std::vector<std::string>{}) << "no view or room was started";
    EXPECT_EQ(visual, nullptr);
    EXPECT_EQ(universe->World(), &W(1)) << "the switch reaches the model";
    EXPECT_EQ(queued, 1u) << "the purchase waits for a controller wired to the shop";
    EXPECT_EQ(controller->visualWorld(), Engine::Object::FindObjectOfType<VisualWorld>())
        << "the game's scene, installed again, finds it";
}

TEST_F(ControllerTest, TickComesAtOnceThenEveryIntervalOfGameTimeWhileEnabled) {
    StartController();
    const double afterStart = Gold(0);  // the first tick found no income yet
    G(0).Upgrade();                     // 2 gold per tick from now on
    const double bought = Gold(0);
    EXPECT_DOUBLE_EQ(afterStart, 100.0);

    // Three ticks of 2 gold each.
    RunSeconds(3.0);
    EXPECT_DOUBLE_EQ(Gold(0) - bought, 6.0);

    controller->SetEnabled(false);
    RunSeconds(2.0);
    EXPECT_DOUBLE_EQ(Gold(0) - bought, 6.0);

    controller->SetEnabled(true);  // at once, then once a second: one routine, not two
    // Enabling ticks at once, which takes the gain from 6 to 8. Two more seconds add 4 and give
    // 12; a second routine left running would have made it 16.
    EXPECT_DOUBLE_EQ(Gold(0) - bought, 8.0);
    RunSeconds(2.0);
    EXPECT_DOUBLE_EQ(Gold(0) - bought, 12.0);

    // The tick runs on scaled game time, so a scale of 0 stops the income completely.
    Engine::Time::SetTimeScale(0.0f);
    RunSeconds(3.0);
    EXPECT_DOUBLE_EQ(Gold(0) - bought, 12.0);
    // The time scale is global state and is put back for whatever runs next.
    Engine::Time::SetTimeScale(1.0f);
}

// The passer forwards each tick, with the controller's interval as its argument, to receivers on
// its own object. Disabling it stops the forwarding unless updateWhileInactive is set.
TEST_F(ControllerTest, TickPasserHandsTheTickToItsObjectsReceivers) {
    struct Receiver : Engine::Behaviour, IUniversalIntervalUpdate {
        std::vector<float> got;
        void OnUniversalIntervalUpdate(float interval) override { got.push_back(interval); }
    };
    StartController(0.5f);
    Engine::SceneObject* object = MakeObject("Passer");
    auto* receiver = object->AddComponent<Receiver>();
    auto* passer = object->AddComponent<UniversalUpdatePasser>();
    RunSeconds(1.0);
    const std::size_t whileEnabled = receiver->got.size();
    EXPECT_GE(whileEnabled, 2u);
    EXPECT_EQ(receiver->got.back(), 0.5f);

    passer->SetEnabled(false);
    RunSeconds(1.0);
    EXPECT_EQ(receiver->got.size(), whileEnabled);

    // Set while the passer is disabled, so that the enabling and disabling that follow both happen
    // with the flag on.
    passer->updateWhileInactive = true;
    passer->SetEnabled(true);
    passer->SetEnabled(false);
    RunSeconds(1.0);
    EXPECT_GT(receiver->got.size(), whileEnabled);
}

// Without an argument the switch goes to the next world and wraps round, here 0, 1, 0. Naming the
// world that is already current leaves it in place.
TEST_F(ControllerTest, SwitchingCyclesWorldsAndRefreshesTheInterface) {
    StartController();
    const int enablesBefore = view->enables;
    controller->SwitchWorld();
    EXPECT_EQ(Vesk::World::Current(), &W(1));
    EXPECT_GT(view->enables, enablesBefore);
    EXPECT_TRUE(FileExists("man.dat"));
    controller->SwitchWorld();
    EXPECT_EQ(Vesk::World::Current(), &W(0));
    controller->SwitchWorld(&W(0));
    EXPECT_EQ(Vesk::World::Current(), &W(0));
    ASSERT_NE(rooms->CurrentRoom(), nullptr);
    EXPECT_EQ(rooms->CurrentRoom()->roomType(), RoomType::Living);
}

TEST_F(ControllerTest, WithOneWorldTheSwitchOnlyRefreshesTheInterface) {
    // With a single world the next one is the current one, so no world is left, announced or
    // saved, yet the views are still enabled afresh.
    universe->allWorlds.pop_back();
    StartController();
    int left = 0;
    W(0).OnDeactivated.Add(this, "left", [&left] { ++left; });
    std::vector<Vesk::World*> announced;
    // Added after the start, because starting the universe drops listeners registered earlier.
    Universe::OnWorldChanged.Add(this, "seen", [&announced](Vesk::World* w) { announced.push_back(w); });
    const int enablesBefore = view->enables;

    controller->SwitchWorld();

    EXPECT_EQ(Vesk::World::Current(), &W(0));
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(FileExists("man.dat"));
    EXPECT_GT(view->enables, enablesBefore);
}

TEST_F(ControllerTest, PurchasesWaitAgainOnceTheControllerIsGone) {
    StartController();
    // Destroying the controller takes it off the shop again, so the next purchase goes back into
    // the queue instead of reaching the universe.
    Engine::Object::DestroyImmediate(controller->sceneObject());
    Inventory::Product gems;
    gems.id = "gem_pack_2";
    gems.bonuses = {Inventory::Bonus{Inventory::BonusType::Gem, 30, {}}};
    PurchaseHandler::OnPurchased(&gems);
    EXPECT_EQ(PurchaseHandler::PurchasesQueue.Count(), 1u);
    EXPECT_DOUBLE_EQ(universe->Diamond().Value(), 0.0);
}

}  // namespace

#include "economy/world/WorldDataProvider.h"
#include "foundation/binding/BindableObjects.h"

namespace {

TEST_F(ControllerTest, WorldProviderPublishesTheChangesOfTheWorldCurrentWhenEnabled) {
    StartController();
    auto* provider = MakeObjectWith<Vesk::WorldDataProvider>("Provider");
    std::vector<std::int32_t> masks;
    provider->AddOnDataChangedEvent(DataChangedHandler(this, "seen", [&masks](IDataProvider*, std::int32_t mask, const Engine::Any&) {
        masks.push_back(mask);
    }));
    W(0).AddGold(SecuredDouble(5.0));
    W(0).PersistentData()->SwitchUpgradeRepeats();
    W(1).AddGold(SecuredDouble(5.0));  // not current: not heard
    // Bit 0 stands for the gold change and bit 5 for the change of upgrade repeats, in the order
    // they were made.
    EXPECT_EQ(masks, (std::vector<std::int32_t>{1 << 0, 1 << 5}));

    provider->SetEnabled(false);
    W(0).AddGold(SecuredDouble(5.0));
    EXPECT_EQ(masks.size(), 2u);
    // A disabled provider stops sending notices but still hands out its world as data.
    EXPECT_EQ(provider->GetData().Type(), BindableObjects::Box(&W(0)).Type());
}

}  // namespace

namespace {

// Opens the file afresh, so it shows what was really written and not the balance held in memory.
double GoldOnDisk(const std::string& name) {
    return BinaryDataStorage(FileUtils::GetDocumentPath(name)).Gold().Value();
}

TEST_F(ControllerTest, AutosaveEveryMinuteOfRealPlayTimeWhenSomethingChanged) {
    StartController();
    controller->autosaveInterval = 60.0f;
    RunSeconds(125.0, 0.1);  // nothing earns at level 0: nothing changed, nothing written
    EXPECT_FALSE(FileExists("man.dat"));
    EXPECT_FALSE(FileExists("universe.dat"));

    W(0).SpendGold(SecuredDouble(1.0));
    RunSeconds(50.0, 0.1);  // the minute that began at 120 s is not over yet
    EXPECT_FALSE(FileExists("man.dat"));
    // Now at 185 s of play, past the end of the third minute at 180 s, so the gold spent at 125 s
    // reaches the disk.
    RunSeconds(10.0, 0.1);
    EXPECT_TRUE(FileExists("universe.dat"));
    EXPECT_DOUBLE_EQ(GoldOnDisk("man.dat"), 99.0);

    // Real time: a stopped game clock does not stop the autosave, a paused application does.
    Engine::Time::SetTimeScale(0.0f);
    W(0).SpendGold(SecuredDouble(1.0));
    RunSeconds(60.0, 0.1);
    EXPECT_DOUBLE_EQ(GoldOnDisk("man.dat"), 98.0);
    Engine::Time::SetTimeScale(1.0f);

    Engine::Application::Pause(true);
    // Spent after the pause began: memory holds 97 while the file stays at 98, although two full
    // intervals go by.
    W(0).SpendGold(SecuredDouble(1.0));
    RunSeconds(120.0, 0.1);
    EXPECT_DOUBLE_EQ(GoldOnDisk("man.dat"), 98.0);
    Engine::Application::Pause(false);
}

TEST_F(ControllerTest, TheSaveOfAPauseWaitsForTheWriterAndReportsItsFailure) {
    StartController();
    W(0).SpendGold(SecuredDouble(1.0));
    // The fault hits the next file written, here man.dat, and is then used up.
    SaveFileSequence::InjectFaultForTests(SaveStep::SyncTemporary);
    controller->Save();
    // Reported before the pause returns, not at some later frame.
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "[Universe] Save: man.dat not written: cannot flush "));
    EXPECT_EQ(universe->FilesNotWritten().size(), 1u);
    // Nothing was changed in between: the world whose write failed is still due to be written, so
    // a plain second save repairs it.
    controller->Save();
    EXPECT_TRUE(universe->FilesNotWritten().empty());
    EXPECT_DOUBLE_EQ(GoldOnDisk("man.dat"), 99.0);
}

}  // namespace
