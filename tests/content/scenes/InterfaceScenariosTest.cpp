// Whole sessions on the assembled game, started from the launcher as on a fresh install and played
// through the screen's own buttons: what the screen shows on the way (texts, what is active) and
// what the pause leaves in the save files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/FileUtils.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Application.h"
#include "presentation/input/TapProcessor.h"
#include "presentation/rooms/AbstractRoom.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "tests/support/GameSceneStart.h"
#include "tests/support/ScreenText.h"
#include "tests/support/UIFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/main/GeneratorView.h"
#include "ui/main/MainGameTabAspect.h"
#include "ui/main/MainGameTabLocked.h"
#include "ui/main/MainGameTabPointer.h"
#include "ui/main/MainGameTabs.h"
#include "ui/main/UIViewsController.h"
#include "ui/popups/CharacterSelectionPopup.h"
#include "ui/popups/PopupContainer.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/RewardPopup.h"
#include "ui/popups/SkinColorPopup.h"
#include "ui/popups/SpinDataManager.h"
#include "ui/popups/SpinItemData.h"
#include "ui/popups/SpinOpenerButton.h"
#include "ui/popups/SpinPopup.h"
#include "ui/popups/UpgradeCongratzPopup.h"
#include "ui/tutorial/TutorialUI.h"

namespace {

using TestSupport::TextAt;

// Plays the game frame by frame: a test starts it from the launcher, runs frames until something
// shows, presses elements found by their path and reads popups through Shown. The world pointer is
// null until StartBothWorlds, or the test itself, has filled it, and SavedWorld needs it for the
// file's name. PauseAndSave has to run before SavedWorld, which opens the file afresh, so the
// comparisons are made with what reached the disk and not with values in memory.
class InterfaceScenariosTest : public TestSupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Engine::Screen::SetResolution(1080, 1920);
    }
    void TearDown() override {
        // The writer and the time server's address outlive a test. Waiting first keeps a late
        // write of this test out of the next one, taking the results drops those nobody read, and
        // the server goes back to its default before the base fixture tears down.
        SaveWriter::Instance().Wait();
        static_cast<void>(SaveWriter::Instance().TakeResults());
        Vesk::NtpTimeServer::SetServer(Vesk::NtpTimeServer::NtpServer, Vesk::NtpTimeServer::DefaultPort);
        UIFixture::TearDown();
    }

    // Frames until `done` holds, at most `frames` of them.
    bool RunUntil(const std::function<bool()>& done, int frames = 240) {
        // The condition is tested before each frame and once more at the end, so one that already
        // holds costs no frame. It may therefore run twice without a frame in between and must
        // bear being repeated.
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
    // A fresh install of a player of both worlds, in the game scene with the start's questions
    // answered the way a player closes them.
    void StartBothWorlds() {
        TestSupport::StartGameFromLauncher(1);
        ASSERT_TRUE(RunUntil([] { return UniverseController::Current() != nullptr; })) << "the game scene came in";
        RunFrames(3);
        TestSupport::CloseStartPopups();
        RunSeconds(0.6);
        world = Vesk::World::Current();
        ASSERT_NE(world, nullptr);
    }
    template <class T>
    static T* Shown() {
        // Null stands for three cases: no controller yet, no popup open, or a popup of another
        // type on top. An expectation that T is not shown therefore does not prove that the screen
        // is free.
        PopupController* popups = PopupController::Instance();
        return popups ? dynamic_cast<T*>(popups->Current()) : nullptr;
    }
    static Engine::Transform* Body(Engine::Component* popup) { return popup->transform()->Find("Panel/Body"); }
    MainGameTabPointer* TabOf(MainGameTabs::TabType type) const {
        MainGameTabs* panel = UniverseController::Current()->uiViewsController()->mainGameTabs();
        // Pointers of another type are passed over by the cast; the result is null when no tab has
        // the wanted type.
        for (TabPointer* pointer : panel->TabPointers()) {
            auto* tab = dynamic_cast<MainGameTabPointer*>(pointer);
            if (tab && tab->TabType == type) return tab;
        }
        return nullptr;
    }
    // The pause saves; the world's file and the universe's as a next start reads them.
    void PauseAndSave() {
        Engine::Application::Pause(true);
        // Without the wait a file could be opened before its write has ended.
        SaveWriter::Instance().Wait();
    }
    BinaryDataStorage SavedWorld() const { return BinaryDataStorage(FileUtils::GetDocumentPath(world->dataName)); }

    // Corners 0 and 2 are taken as opposite ones, and min and max put them in order even when an
    // element is mirrored. The result is left, bottom, right, top: corners (30, 10) and (5, 40)
    // give 5, 10, 30, 40.
    static std::array<float, 4> Box(Engine::Transform* element) {
        Engine::Vector3 corners[4];
        dynamic_cast<Engine::UI::RectTransform*>(element)->GetWorldCorners(corners);
        return {std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y), std::max(corners[0].x, corners[2].x),
                std::max(corners[0].y, corners[2].y)};
    }
    // Strict comparisons, so boxes that merely touch do not overlap: one ending at x = 100 and one
    // starting there fail 100 < 100.
    static bool Overlap(Engine::Transform* a, Engine::Transform* b) {
        const auto p = Box(a), q = Box(b);
        return p[0] < q[2] && q[0] < p[2] && p[1] < q[3] && q[1] < p[3];
    }
    static float Bottom(Engine::Transform* element) { return Box(element)[1]; }
    static float Top(Engine::Transform* element) { return Box(element)[3]; }

    Vesk::World* world = nullptr;
};

}  // namespace

namespace {

// A player who may choose picks the woman in the launcher, answers the skin-colour question, is
// shown the first upgrade, buys it with the button under the hand, and is then told to tap the room.
TEST_F(InterfaceScenariosTest, AFreshInstallChoosesTheCharacterFollowsTheHandBuysAnUpgradeAndTapsOnTheHint) {
    TestSupport::StartGameFromLauncher(2);
    CharacterSelectionPopup* choice = nullptr;
    // The popup is looked up again in each round because it may not exist in the first frames; the
    // last lookup leaves it in choice for the checks below.
    ASSERT_TRUE(RunUntil([&] {
        choice = Engine::Object::FindObjectOfType<CharacterSelectionPopup>(false);
        return choice && choice->IsShown();
    })) << "a player who may choose is asked first";
    Engine::Transform* box = choice->transform()->Find("Box");
    ASSERT_TRUE(box);
    EXPECT_EQ(TextAt(box, "Title"), "Choose your character");
    EXPECT_EQ(TextAt(box, "Man/Text"), "Man");
    EXPECT_EQ(TextAt(box, "Woman/Text"), "Woman");
    RunFrames(20);
    EXPECT_FALSE(UniverseController::Current()) << "the game waits for the answer";
    auto* ok = box->Find("OK")->sceneObject()->GetComponent<Engine::UI::Button>();
    ASSERT_TRUE(ok);
    EXPECT_FALSE(ok->interactable()) << "nothing to confirm before a choice";
    // Both are pressed so that the second press has a choice to replace, and the mark has to move
    // with it.
    Click(box->Find("Man"));
    Click(box->Find("Woman"));
    RunFrames(20);
    EXPECT_FALSE(UniverseController::Current()) << "a choice waits for its confirmation";
    EXPECT_TRUE(box->Find("Woman/Chosen")->sceneObject()->activeInHierarchy());
    EXPECT_FALSE(box->Find("Man/Chosen")->sceneObject()->activeInHierarchy()) << "the last press is the choice";
    EXPECT_TRUE(ok->interactable());
    Click(ok);
    ASSERT_TRUE(RunUntil([] { return UniverseController::Current() != nullptr; })) << "the answer lets the game in";
    // Here 1 goes with the woman's world, and the same number is read back from the preferences at
    // the end.
    EXPECT_EQ(Configuration::SelectedGender(), 1);
    world = Vesk::World::Current();
    ASSERT_TRUE(world);
    EXPECT_EQ(world->dataName, "woman.dat");

    RunFrames(3);
    auto* skin = Shown<SkinColorPopup>();
    ASSERT_TRUE(skin) << "the first start asks for the skin colour";
    skin->Dismiss();
    RunSeconds(0.6);
    EXPECT_FALSE(PopupController::Instance()->Current());

    TutorialUI* tutorial = TutorialUI::Current();
    ASSERT_TRUE(tutorial);
    const TutorialUI::HealthAnchor anchor = tutorial->HealthPageAnchor();
    ASSERT_TRUE(anchor.upgradeButton && anchor.generator);
    EXPECT_EQ(anchor.generator, world->AspectHealth()->SortedGenerators().front().Get());
    // A Ref and not a plain pointer: the purchase may destroy the hand, and the check after it
    // first asks whether it still exists. The loop keeps the last active item.
    Engine::Ref<Engine::SceneObject> hand;
    for (const auto& spawned : tutorial->SpawnedItems()) {
        if (spawned && spawned->activeInHierarchy()) hand = spawned;
    }
    ASSERT_TRUE(hand) << "a hand points at the first upgrade";
    EXPECT_EQ(hand->transform()->parent(), anchor.upgradeButton);
    EXPECT_EQ(TextAt(hand->transform(), "Hint"), "Tap to unlock");
    // Wherever the hand bobs, the price stays readable and the caption stands clear of the rows.
    Engine::Transform* price = anchor.upgradeButton->Find("Cost");
    ASSERT_TRUE(price);
    // The hand moves, so one frame could miss an overlap; forty in a row follow its motion. The
    // caption is measured once, after the last of them.
    for (int frame = 0; frame < 40; ++frame) {
        RunFrames(1);
        EXPECT_FALSE(Overlap(hand->transform()->Find("Hand"), price)) << "frame " << frame;
    }
    EXPECT_GE(Bottom(hand->transform()->Find("Hint")), Top(anchor.upgradeButton)) << "the caption is above the button it names";

    const double gold = world->Gold().Value();
    Click(anchor.upgradeButton);
    RunFrames(3);
    EXPECT_EQ(anchor.generator->CurrentLevel(), 1) << "the button under the hand bought the level";
    EXPECT_LT(world->Gold().Value(), gold) << "and it was paid";
    EXPECT_FALSE(hand && hand->activeInHierarchy()) << "the hand has done its job";
    EXPECT_TRUE(TutorialUI::GetStepDone(TutorialUI::TutorialStep::UnlockSquat));

    // Long enough for the congratulation to open; the tap hint is checked after that popup has
    // closed.
    RunSeconds(6.0);
    // The room's first look is congratulated; the player closes that first.
    auto* congratz = Shown<UpgradeCongratzPopup>();
    ASSERT_TRUE(congratz) << "the first generator changed the room's look";
    congratz->OnCloseButtonClicked();
    RunSeconds(0.6);
    EXPECT_FALSE(PopupController::Instance()->Current());
    ASSERT_TRUE(tutorial->tapFaster->activeInHierarchy()) << "the tap hint came";
    EXPECT_EQ(TextAt(tutorial->tapFaster->transform(), "Sub/Text"), "Tap to work out faster");
    Engine::SceneObject* sub = tutorial->tapFasterSub.Get();
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->activeInHierarchy()) << "the Health room with the Health tab names the workout";
    // Changing tabs checks two objects apart: the hint itself stays active throughout, while its
    // workout line goes in the living room and returns in the Health room.
    Click(TabOf(MainGameTabs::TabType::Living)->transform());
    RunFrames(3);
    EXPECT_TRUE(tutorial->tapFaster->activeInHierarchy()) << "the hint itself stays";
    EXPECT_FALSE(sub->activeInHierarchy()) << "no workout in the living room";
    Click(TabOf(MainGameTabs::TabType::Health)->transform());
    RunFrames(3);
    EXPECT_TRUE(sub->activeInHierarchy()) << "back in the Health room";
    // The event is raised directly, so nothing on the screen can take the taps first. At x = 540
    // they fall on the middle of the 1080 wide screen.
    for (int i = 0; i < 5; ++i) TapProcessor::OnTapped.Invoke(Engine::Vector2(540.0f, 1300.0f));
    RunFrames(3);
    EXPECT_FALSE(tutorial->tapFaster->activeSelf()) << "five room taps end the hint";
    EXPECT_TRUE(TutorialUI::GetStepDone(TutorialUI::TutorialStep::TapFaster));

    PauseAndSave();
    BinaryDataStorage saved = SavedWorld();
    EXPECT_DOUBLE_EQ(saved.Gold().Value(), world->Gold().Value());
    // The record belongs to the storage, so saved is kept in a variable for as long as record is
    // read. The cast gives null for a record of another type.
    auto* record = dynamic_cast<const Vesk::Upgradable::PersistentData*>(saved.GetData(anchor.generator->Key()).get());
    ASSERT_TRUE(record) << "the bought generator is in the woman's file";
    EXPECT_EQ(record->currentLevel.Value(), 1);
    // The fallback values, -1 here and 0 below, differ from the expected 1, so a key that was
    // never written fails the check.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(std::string(Configuration::SelectedGenderKey), -1), 1) << "the choice is kept";
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("_tut_UnlockSquat", 0), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("_tut_TapFaster", 0), 1);
}

}  // namespace

namespace {

// The career tab of a new player is locked; with its cost in hand the panel's button unlocks it,
// the room turns to the career, and the first career generator bought changes the room's look:
// the congratulation names the aspect and pays its bonus on the cross.
TEST_F(InterfaceScenariosTest, AnAspectUnlockedFromItsLockedTabAndItsFirstLookCongratulated) {
    StartBothWorlds();
    Aspect* career = world->AspectCareer();
    ASSERT_TRUE(career);
    ASSERT_FALSE(career->IsUnlocked().value());
    MainGameTabPointer* tab = TabOf(MainGameTabs::TabType::Career);
    ASSERT_TRUE(tab);
    Click(tab);
    RunSeconds(0.3);
    MainGameTabLocked* locked = UniverseController::Current()->uiViewsController()->mainGameTabs()->lockedPanel.Get();
    ASSERT_TRUE(locked);
    Engine::Transform* look = locked->transform()->Find("Look");
    ASSERT_TRUE(look && look->sceneObject()->activeInHierarchy()) << "the locked panel covers the career page";
    EXPECT_EQ(TextAt(look, "Ribbon"), "CAREER");
    EXPECT_EQ(TextAt(look, "Unlock/Text"), "Unlock CAREER");
    EXPECT_EQ(TextAt(look, "Unlock/Cost"), career->unlockCost.ToString());
    auto* unlock = look->Find("Unlock")->sceneObject()->GetComponent<Engine::UI::Button>();
    EXPECT_FALSE(unlock->interactable()) << "a new player cannot pay for it";

    const double cost = career->unlockCost.Value();
    // Exactly 1000 is left once the cost is paid, so the later equality also shows that nothing
    // was earned or charged twice during the waits. The same 1000 has to pay for the first
    // generator.
    world->SetGold(Vesk::SecuredDouble(cost + 1000.0));
    RunSeconds(0.2);
    EXPECT_TRUE(unlock->interactable());
    Click(unlock);
    RunSeconds(0.5);
    EXPECT_TRUE(career->IsUnlocked().value());
    EXPECT_DOUBLE_EQ(world->Gold().Value(), 1000.0) << "the unlock cost was paid";
    EXPECT_FALSE(look->sceneObject()->activeInHierarchy()) << "the career page shows";
    EXPECT_EQ(UniverseController::Current()->visualWorld()->rooms()->CurrentRoom()->roomType(), RoomType::Career);

    auto* page = dynamic_cast<MainGameTabAspect*>(tab->TargetContent());
    ASSERT_TRUE(page && !page->generatorViews().empty());
    GeneratorView* first = page->generatorViews()[0];
    ASSERT_TRUE(first->CanUpgrade());
    Click(first->upgradeBtnTransform.Get());
    RunFrames(3);
    EXPECT_EQ(first->Generator()->CurrentLevel(), 1);
    // Three frames after the purchase the popup must still be absent, and 1.5 seconds later it
    // must be there; the two checks together bound the delay.
    EXPECT_FALSE(Shown<UpgradeCongratzPopup>()) << "the congratulation waits for the room to settle";
    RunSeconds(1.5);
    auto* congratz = Shown<UpgradeCongratzPopup>();
    ASSERT_TRUE(congratz) << "the career room's new look is congratulated";
    Engine::Transform* body = Body(congratz);
    ASSERT_TRUE(body);
    EXPECT_EQ(TextAt(body, "Aspect"), "Career");
    EXPECT_EQ(TextAt(body, "Desc"), career->UpgradeCongratzString());
    EXPECT_FALSE(TextAt(body, "Desc").empty());
    const double bonus = congratz->Bonus().Value();
    EXPECT_GT(bonus, 0.0) << "the bonus is some seconds of income";
    EXPECT_EQ(TextAt(body, "Bonus"), congratz->BonusString());

    const double gold = world->Gold().Value();
    congratz->OnCloseButtonClicked();
    RunSeconds(0.6);
    // The 0.6 seconds of closing may also bring income, so the margin is one percent of the bonus
    // plus 2: for a bonus of 500 it is 7.
    EXPECT_NEAR(world->Gold().Value() - gold, bonus, bonus * 0.01 + 2.0) << "the cross pays the bonus (and a tick of income)";
    EXPECT_FALSE(PopupController::Instance()->Current());

    PauseAndSave();
    BinaryDataStorage saved = SavedWorld();
    auto* record = dynamic_cast<const Aspect::PersistentData*>(saved.GetData(career->Key()).get());
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->isUnlocked) << "the unlock is saved";
    EXPECT_DOUBLE_EQ(saved.Gold().Value(), world->Gold().Value());
}

}  // namespace

namespace {

// The wheel's opener offers a free spin; the wheel turns on it, lands on the first slot (the draw
// held at its lowest) and the reward popup shows and grants its diamonds once; the free spin is
// spent for good, on the opener and in the save.
TEST_F(InterfaceScenariosTest, AFreeSpinOfThePrizeWheelShowsItsRewardAndPaysItOnce) {
    StartBothWorlds();
    auto* opener = Engine::Object::FindObjectOfType<SpinOpenerButton>();
    ASSERT_TRUE(opener && opener->sceneObject()->activeInHierarchy());
    Engine::Transform* free = opener->transform()->Find("Free");
    ASSERT_TRUE(free);
    EXPECT_TRUE(free->sceneObject()->activeSelf()) << "a fresh install has its free spin";
    EXPECT_EQ(TextAt(free, "Text"), "Free");
    Click(opener->transform()->Find("Face"));
    RunSeconds(0.6);
    auto* wheel = Shown<SpinPopup>();
    ASSERT_TRUE(wheel) << "the opener opened the wheel";
    EXPECT_EQ(TextAt(wheel->transform(), "Panel/TitleBand/Title"), "Lucky Wheel");
    Engine::Transform* body = Body(wheel);
    ASSERT_TRUE(body);
    Engine::Transform* freeSpin = body->Find("FreeSpin");
    ASSERT_TRUE(freeSpin && freeSpin->sceneObject()->activeSelf());
    EXPECT_EQ(TextAt(freeSpin, ""), "Spin Free");
    EXPECT_EQ(TextAt(body, "Counter"), "Remaining: 3/3");

    // Replaced before the press, since the spin draws from it. Returning the lower bound for each
    // draw makes the outcome the same in each run.
    wheel->randomRange = [](float min, float) { return min; };
    // Read before the spin: the diamonds are already granted when the reward popup shows, so a
    // later reading would miss them.
    const double diamonds = Universe::Instance()->Diamond().Value();
    Click(freeSpin);
    // One second in, the wheel must still be the popup on top; three more seconds bring it to
    // rest.
    RunSeconds(1.0);
    EXPECT_FALSE(Shown<RewardPopup>()) << "the wheel is still turning";
    EXPECT_EQ(Shown<SpinPopup>(), wheel);
    RunSeconds(3.0);
    auto* reward = Shown<RewardPopup>();
    ASSERT_TRUE(reward) << "the reward shows over the wheel once it rests";
    ASSERT_EQ(reward->Data().type, RewardType::Diamond) << "the first slot holds diamonds";
    const double won = reward->Data().value.Value();
    EXPECT_DOUBLE_EQ(won, 10.0) << "the shipped first slot";
    EXPECT_DOUBLE_EQ(Universe::Instance()->Diamond().Value() - diamonds, won);
    Engine::Transform* shownBody = Body(reward);
    EXPECT_TRUE(shownBody->Find("Diamond")->sceneObject()->activeSelf());
    EXPECT_FALSE(shownBody->Find("Gold")->sceneObject()->activeSelf());
    EXPECT_FALSE(shownBody->Find("MoneyBoost")->sceneObject()->activeSelf());
    EXPECT_EQ(TextAt(shownBody, "Diamond/Value"), reward->Data().value.ToString());

    Click(shownBody->Find("Ok"));
    RunSeconds(0.6);
    // The same instance returns, so the pointers taken from its body before the spin can still be
    // read below.
    EXPECT_EQ(Shown<SpinPopup>(), wheel) << "the wheel comes back";
    EXPECT_DOUBLE_EQ(Universe::Instance()->Diamond().Value() - diamonds, won) << "closing grants nothing more";
    EXPECT_FALSE(freeSpin->sceneObject()->activeSelf()) << "the free spin is spent";
    EXPECT_FALSE(free->sceneObject()->activeSelf());
    wheel->OnCloseButtonClicked();
    RunSeconds(0.6);
    EXPECT_FALSE(PopupController::Instance()->Current());

    PauseAndSave();
    EXPECT_DOUBLE_EQ(BinaryDataStorage(FileUtils::GetDocumentPath("universe.dat")).Diamond().Value(),
                     Universe::Instance()->Diamond().Value());
    // The count is stored as text, and the empty fallback tells a missing key from a spent spin.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("FREE_SPIN_COUNT", ""), "0") << "the free spin stays spent";
}


// The wheel turned to each slot in turn, at either end of the slot's ±25° spread: when it rests,
// the slot nearest the pointer's tip is the one the draw chose, and the reward popup pays that
// slot's prize and kind.
TEST_F(InterfaceScenariosTest, ThePrizeWheelRestsWithTheWinningSlotUnderThePointer) {
    StartBothWorlds();
    PopupController::Instance()->ShowSpinPopup();
    RunSeconds(0.6);
    auto* wheel = Shown<SpinPopup>();
    ASSERT_TRUE(wheel);
    Engine::Transform* body = Body(wheel);
    Engine::Transform* pointer = body->Find("Pointer");
    Engine::Transform* hub = body->Find("Hub");
    ASSERT_TRUE(pointer && hub);
    ASSERT_EQ(wheel->items.size(), 6u);
    const Engine::Vector3 centre = hub->position();
    // The unit direction from the hub to the pointer, against which each slot's direction is
    // measured.
    const Engine::Vector3 up = (pointer->position() - centre).normalized();
    for (int j = 0; j < 6; ++j) {
        for (const bool high : {false, true}) {
            SCOPED_TRACE("slot " + std::to_string(j) + (high ? " at +25" : " at -25"));
            // The weight draw lands on slot j's running sum; the angle at one end of its spread.
            std::vector<float> sums;
            // Weights of 10, 20 and 5, for example, give sums of 10, 30 and 35, and a draw of 30
            // stands at the upper edge of slot 1.
            float running = 0.0f;
            for (const auto& item : wheel->items) sums.push_back(running += item->Data()->probability.AsFloat());
            // A slot of zero weight would have the same running sum as the one before it, and the
            // draw could not tell the two apart.
            ASSERT_GT(wheel->items[static_cast<std::size_t>(j)]->Data()->probability.AsFloat(), 0.0f);
            int calls = 0;
            // The first call of a spin answers the weight draw and later calls the angle, so the
            // order of draws inside the spin matters. The function refers to calls and sums of
            // this pass, so each pass installs its own before spinning.
            wheel->randomRange = [&, j, high](float min, float max) {
                return calls++ == 0 ? sums[static_cast<std::size_t>(j)] : (high ? max : min);
            };
            // The spin is started directly and the wheel made clickable by hand, because twelve
            // passes need more spins than the single free one.
            wheel->clickable = true;
            wheel->DoSpin();
            RunSeconds(3.5);
            auto* reward = Shown<RewardPopup>();
            ASSERT_TRUE(reward);
            int nearest = -1;
            // A cosine is never below -1, so the first slot replaces this start value.
            float best = -2.0f;
            for (int i = 0; i < 6; ++i) {
                const Engine::Vector3 at = wheel->items[static_cast<std::size_t>(i)]->transform()->position() - centre;
                // The dot product of two unit vectors is the cosine of the angle between them, so
                // the largest one marks the nearest slot. At 25 degrees off, the drawn slot gives
                // about 0.906 and its neighbour, 35 degrees away, about 0.819; the limit checked
                // below is cos 30, about 0.866.
                const float facing = Engine::Vector3::Dot(at.normalized(), up);
                if (facing > best) best = facing, nearest = i;
            }
            EXPECT_EQ(nearest, j) << "the pointer's slot is the one drawn";
            EXPECT_GT(best, std::cos(30.0f * 3.14159265f / 180.0f)) << "within the slot's own 60 degrees";
            SpinItemData* shown = wheel->items[static_cast<std::size_t>(nearest)]->Data();
            // Time travel pays out as gold, and what is neither diamonds nor time travel is
            // expected to be a money boost.
            const RewardType expected = shown->type == SpinType::Diamond     ? RewardType::Diamond
                                        : shown->type == SpinType::TimeTravel ? RewardType::Gold
                                                                              : RewardType::MoneyBoost;
            EXPECT_EQ(reward->Data().type, expected);
            // A jackpot slot is checked for its kind alone; its amount is not compared.
            if (!dynamic_cast<SpinItemDataJackpot*>(shown)) {
                EXPECT_DOUBLE_EQ(reward->Data().value.Value(), shown->BonusValue.Value()) << "the prize paid is the slot's";
            }
            Click(Body(reward)->Find("Ok"));
            RunSeconds(0.6);
            ASSERT_EQ(Shown<SpinPopup>(), wheel);
        }
    }
}

}  // namespace
