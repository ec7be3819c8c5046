/*
 * Tests how the player's identity is chosen and how it follows the worlds: skin colour through a
 * popup, an opener and an instant button, the switch between two worlds, and the choice of a
 * character. The fixture boots both worlds with the first one current and puts the popups,
 * switched off, under one controller. A test opens a popup with its argument in an Any, presses
 * the controls directly, and then reads the result from the world's saved data, the universe or
 * the configuration.
 */
#include <gtest/gtest.h>

#include <functional>

#include "economy/world/WorldPersistentData.h"
#include "tests/economy/world/WorldFixture.h"
#include "ui/main/CommonUI.h"
#include "ui/popups/CharacterSelectionPopup.h"
#include "ui/popups/InstantSkinColorButton.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/SkinColorPopup.h"
#include "ui/popups/SkinColorPopupButton.h"
#include "ui/popups/SkinColorPopupOpener.h"
#include "ui/popups/SwitchWorldButton.h"
#include "ui/popups/SwitchWorldReqPopup.h"
#include "ui/popups/WorldButtons.h"

namespace {

// Two booted worlds (man first), a universe controller to switch them, and a popup layer with the
// popups these controls open.
class IdentityTest : public WorldTests::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        MakeScene();
        AddWorld("man.dat", 2.0);
        AddWorld("woman.dat", 3.0);
        MakeUniverse();
        Engine::SceneObject* controllerObject = MakeObject("Universe");
        // The object is off while the universe is assigned, so the controller already has it when
        // it wakes.
        controllerObject->SetActive(false);
        controllerObject->AddComponent<UniverseController>()->universe = universe.get();
        controllerObject->SetActive(true);
        Engine::SceneObject* layer = MakeObject("Popups");
        popups = layer->AddComponent<PopupController>();
        skinPopup = Hidden<SkinColorPopup>("SkinColorPopup", layer);
        // The order fixes the indices the tests use: skinButtons[0] is White and skinButtons[1] is
        // Black.
        for (SkinColor color : {SkinColor::White, SkinColor::Black}) {
            auto* button = MakeObjectWith<SkinColorPopupButton>("Skin", skinPopup->sceneObject());
            button->skinColor = color;
            button->tick = MakeObject("Tick", button->sceneObject());
            skinButtons.push_back(button);
        }
        requirements = Hidden<SwitchWorldReqPopup>("SwitchWorldReqPopup", layer);
        character = Hidden<CharacterSelectionPopup>("CharacterSelectionPopup", layer);
    }

    // The object is switched off before the component is added, so the popup does not wake until
    // something shows it.
    template <class T>
    T* Hidden(const std::string& name, Engine::SceneObject* parent) {
        Engine::SceneObject* object = MakeObject(name, parent);
        object->SetActive(false);
        return object->AddComponent<T>();
    }

    static SkinColor Skin(Vesk::World& world) { return world.PersistentData()->SkinColor().value(); }
    bool Ticked(std::size_t i) const { return skinButtons.at(i)->tick.Get()->activeSelf(); }

    PopupController* popups = nullptr;
    SkinColorPopup* skinPopup = nullptr;
    std::vector<SkinColorPopupButton*> skinButtons;
    SwitchWorldReqPopup* requirements = nullptr;
    CharacterSelectionPopup* character = nullptr;
};

TEST_F(IdentityTest, TheFirstWorldsSkinColourIsCopiedOnlyToWorldsWithoutOne) {
    ASSERT_EQ(Skin(W(0)), SkinColor::None);
    popups->Show<SkinColorPopup>(true, Engine::Any(&W(0)), false, true);
    EXPECT_EQ(skinPopup->SelectingColor, SkinColor::White) << "no colour yet reads as White";
    EXPECT_TRUE(Ticked(0));
    EXPECT_FALSE(Ticked(1));

    skinButtons[1]->OnPressed();
    EXPECT_EQ(skinPopup->SelectingColor, SkinColor::Black);
    EXPECT_FALSE(Ticked(0));
    EXPECT_TRUE(Ticked(1));
    // Clearing the flag first means that a dirty second world afterwards can only come from the
    // colour copied by this confirmation.
    W(1).SetDataDirty(false);
    skinPopup->OnSelectPressed();
    EXPECT_FALSE(skinPopup->IsShown());
    RunSeconds(0.5);  // the closing animation
    EXPECT_EQ(Skin(W(0)), SkinColor::Black);
    EXPECT_EQ(Skin(W(1)), SkinColor::Black);
    EXPECT_TRUE(W(1).DataDirty()) << "the copied colour must reach the other world's file";

    // The second world's own choice stays its own, and never flows back to the first.
    popups->Show<SkinColorPopup>(true, Engine::Any(&W(1)), false, true);
    EXPECT_EQ(skinPopup->SelectingColor, SkinColor::Black) << "opens on the saved colour";
    skinButtons[0]->OnPressed();
    skinPopup->OnSelectPressed();
    RunSeconds(0.5);
    EXPECT_EQ(Skin(W(1)), SkinColor::White);
    EXPECT_EQ(Skin(W(0)), SkinColor::Black);

    // Once the second world has a colour, a new first-world choice leaves it alone.
    popups->Show<SkinColorPopup>(true, Engine::Any(&W(0)), false, true);
    // White is read back from the first world below without any time passing, so the choice is
    // stored by the press itself and does not wait for the closing animation.
    skinButtons[0]->OnPressed();
    skinPopup->OnSelectPressed();
    EXPECT_EQ(Skin(W(0)), SkinColor::White);
    // Writing Black straight into the first world's data makes the two worlds differ, so the White
    // read from the second one cannot be the first world's colour.
    W(0).PersistentData()->SetSkinColor(SkinColor::Black);
    EXPECT_EQ(Skin(W(1)), SkinColor::White);
}

TEST_F(IdentityTest, TheSkinOpenerWaitsForAVisitAndTheInstantButtonFollowsTheWorld) {
    auto* opener = MakeObjectWith<SkinColorPopupOpener>("Opener");
    opener->world = &W(1);
    EXPECT_FALSE(opener->IsAvailable());
    opener->OnPressed();
    EXPECT_FALSE(skinPopup->IsShown()) << "a world never visited has no avatar to dress";
    opener->world = &W(0);
    ASSERT_TRUE(opener->IsAvailable());
    opener->OnPressed();
    EXPECT_TRUE(skinPopup->IsShown());
    // The opener hands its own world to the popup, so the choice made there goes to that world.
    EXPECT_EQ(skinPopup->world.Get(), &W(0));

    auto* instant = MakeObjectWith<InstantSkinColorButton>("Instant");
    instant->skinColor = SkinColor::Black;
    instant->selectedIndicator = MakeObject("Indicator", instant->sceneObject());
    // Colour and indicator are set after the component was added; switching it off and on makes it
    // read them and start following the world.
    instant->SetEnabled(false);
    instant->SetEnabled(true);
    // No world was assigned to the button; it finds the universe's current one, which is still the
    // first.
    EXPECT_EQ(instant->World(), &W(0));
    EXPECT_FALSE(instant->selectedIndicator.Get()->activeSelf());
    instant->OnPressed();
    EXPECT_EQ(Skin(W(0)), SkinColor::Black);
    EXPECT_TRUE(instant->selectedIndicator.Get()->activeSelf());
    W(0).PersistentData()->SetSkinColor(SkinColor::White);
    EXPECT_FALSE(instant->selectedIndicator.Get()->activeSelf()) << "follows changes made elsewhere";
    instant->SetEnabled(false);
    W(0).PersistentData()->SetSkinColor(SkinColor::Black);
    EXPECT_FALSE(instant->selectedIndicator.Get()->activeSelf()) << "stops listening when disabled";
}

TEST_F(IdentityTest, SwitchingNeedsTheRequirementsAndCelebratesOnlyTheFirstVisit) {
    Engine::SceneObject* commonObject = MakeObject("CommonUI");
    Engine::SceneObject* fireworks = MakeObject("Fireworks", commonObject);
    commonObject->AddComponent<CommonUI>()->congratzFirework = fireworks;
    // The first frame of CommonUI switches the fireworks off. Without this step they would still
    // be on from their creation, and the later check that they are lit would prove nothing.
    Step();
    ASSERT_FALSE(fireworks->activeSelf());

    Engine::SceneObject* holder = MakeObject("WorldButtons");
    // The holder stays off until both buttons have their targets, so that they and WorldButtons
    // wake with complete data.
    holder->SetActive(false);
    auto* worldButtons = holder->AddComponent<WorldButtons>();
    auto* toWoman = MakeObjectWith<SwitchWorldButton>("ToWoman", holder);
    toWoman->targetWorld = &W(1);
    // The way to the second world depends on an aspect of the first: its career has to be unlocked
    // before the press switches anything.
    toWoman->requireAspect = worlds[0].career;
    toWoman->animationObj = MakeObject("Attention", toWoman->sceneObject());
    auto* toMan = MakeObjectWith<SwitchWorldButton>("ToMan", holder);
    toMan->targetWorld = &W(0);
    holder->SetActive(true);
    EXPECT_TRUE(toWoman->sceneObject()->activeSelf());
    EXPECT_FALSE(toMan->sceneObject()->activeSelf()) << "only the way to the next world shows";
    EXPECT_FALSE(toWoman->animationObj.Get()->activeSelf()) << "not reachable yet";

    // With the career still locked, the press opens the requirements popup and leaves the universe
    // where it was.
    toWoman->OnPressed();
    EXPECT_EQ(universe->World(), &W(0));
    EXPECT_TRUE(requirements->IsShown());
    popups->DismissCurrent();

    // Setting the value is enough to light the attention object; the button listens to the aspect
    // and needs no new press or wake.
    worlds[0].career->IsUnlocked().SetValue(true);
    EXPECT_TRUE(toWoman->animationObj.Get()->activeSelf()) << "reachable and never visited";

    toWoman->OnPressed();
    EXPECT_EQ(universe->World(), &W(1));
    EXPECT_TRUE(fireworks->activeSelf());
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Info, "OnUnlockWorld"), 1u);
    // The test passes the new world on by hand, so that the buttons are laid out for it before
    // their visibility is read.
    worldButtons->OnWorldSet(&W(1));
    EXPECT_TRUE(toMan->sceneObject()->activeSelf());
    EXPECT_FALSE(toWoman->sceneObject()->activeSelf());

    toMan->OnPressed();
    EXPECT_EQ(universe->World(), &W(0));
    // The fireworks are still on from the first visit, so they are switched off here to make a
    // second celebration visible.
    fireworks->SetActive(false);
    worldButtons->OnWorldSet(&W(0));
    toWoman->OnPressed();
    EXPECT_EQ(universe->World(), &W(1));
    EXPECT_FALSE(fireworks->activeSelf()) << "a world already visited is no news";
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Info, "OnUnlockWorld"), 1u);
    toWoman->TrySwitchWorld();
    EXPECT_EQ(universe->World(), &W(1)) << "pressing towards the current world does nothing";
}

TEST_F(IdentityTest, TheCharacterChoiceRunsItsActionOnceAndOnlyAfterAChoice) {
    int runs = 0;
    // The lambda is first stored in a std::function, so that the Any holds that type and not the
    // lambda's own unnamed one.
    std::function<void()> done = [&runs] { ++runs; };
    popups->Show<CharacterSelectionPopup>(true, Engine::Any(done), false, true);
    EXPECT_FALSE(character->Okable());
    character->Finish();
    EXPECT_TRUE(character->IsShown()) << "nothing to confirm before a choice";
    EXPECT_EQ(runs, 0);

    // Index 1 is the female character and 0 the male one; choosing again replaces the earlier
    // choice, so only the last one counts at Finish.
    character->Select(1);
    EXPECT_TRUE(character->FemaleSelected());
    EXPECT_FALSE(character->MaleSelected());
    character->Select(0);
    EXPECT_TRUE(character->MaleSelected());
    EXPECT_EQ(Configuration::SelectedGender(), -1) << "a choice is stored only when confirmed";
    character->Finish();
    EXPECT_FALSE(character->IsShown());
    EXPECT_EQ(Configuration::SelectedGender(), 0);
    EXPECT_EQ(runs, 1);
    // The popup is already closed, so a second Finish must not run the action again.
    character->Finish();
    EXPECT_EQ(runs, 1);

    // Each opening starts with nobody chosen.
    popups->Show<CharacterSelectionPopup>(true, Engine::Any(done), false, true);
    EXPECT_EQ(character->selected, -1);
}

}  // namespace
