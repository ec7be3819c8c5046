// The rating trigger: the rating popup once a chosen generator reaches its level, or whenever a
// chosen aspect's unlocked flag changes, and never again after a rating.
#include <gtest/gtest.h>

#include "economy/world/Configuration.h"
#include "economy/world/GlobalConfig.h"
#include "economy/world/MiscController.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/economy/world/WorldFixture.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/RatingPopup.h"

namespace {

// Boots a world with its generators and puts an inactive rating popup under a popup controller.
// Each test then creates the MiscController itself, because its selectors and the stored trigger
// must be in place before it wakes.
class RatingTriggerTest : public WorldTests::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        AddWorld("man.dat");
        MakeUniverse();
        Boot();
        Engine::SceneObject* popups = MakeObject("Popups");
        popups->AddComponent<PopupController>();
        Engine::SceneObject* rating = MakeObject("Rating", popups);
        popup = rating->AddComponent<RatingPopup>();
        rating->SetActive(false);
    }

    // An empty generator name makes a selector for the aspect itself; its level plays no part
    // then, and the tests pass 0.
    static MiscController::RateSelector Rate(const char* generator, int level, const char* aspect = "AspectHealth") {
        MiscController::RateSelector selector;
        selector.generatorSelector = GeneratorSelector{"World1", aspect, generator};
        selector.rateGeneratorLevel = level;
        return selector;
    }

    // The controller wakes with its selectors and subscribes before its first frame.
    MiscController* MakeController(std::vector<MiscController::RateSelector> selectors,
                                   std::vector<MiscController::RateSelector> female = {}) {
        Engine::SceneObject* object = MakeObject("Misc");
        object->SetActive(false);
        auto* controller = object->AddComponent<MiscController>();
        controller->selectors = std::move(selectors);
        controller->forceFemaleSelectors = std::move(female);
        object->SetActive(true);
        Step();
        return controller;
    }

    // Goes up one level at a time, so a listener hears every level on the way. It does nothing
    // when the generator is already at or above the level.
    void UpgradeTo(int level) {
        while (G(0).CurrentLevel() < level) G(0).Upgrade();
    }

    RatingPopup* popup = nullptr;
};

TEST_F(RatingTriggerTest, TheGeneratorLevelOpensThePopupOnceForGood) {
    // The threshold is 5, so level 4 is the last one that must leave both the popup and the stored
    // key untouched.
    MakeController({Rate("Generator1", 5)});
    UpgradeTo(4);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(MiscController::GENERATOR_RATE));

    UpgradeTo(5);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_TRUE(popup->Animated());
    EXPECT_FALSE(popup->Data().HasValue());
    // The stored value is 0, and the default of -1 tells it apart from a key that is not there.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(MiscController::GENERATOR_RATE, -1), 0);

    popup->Dismiss();
    // Three more levels above the threshold, with the popup closed first, show that passing it
    // once was enough.
    UpgradeTo(8);
    EXPECT_FALSE(popup->IsShown());
}

TEST_F(RatingTriggerTest, ASpentTriggerFromAnEarlierLaunchStaysSpent) {
    // Stored before the controller is made, with the same 0 a spent trigger leaves behind. The
    // threshold of 1 below would otherwise open the popup at the first upgrade.
    Engine::PlayerPrefs::SetInt(MiscController::GENERATOR_RATE, 0);
    MakeController({Rate("Generator1", 1)});
    UpgradeTo(3);
    EXPECT_FALSE(popup->IsShown());
}

TEST_F(RatingTriggerTest, AnAspectSelectorAsksOnEveryChangeOfTheUnlockUntilRated) {
    MakeController({Rate("", 0, "AspectCareer")});
    W(0).AspectCareer()->IsUnlocked().SetValue(true);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(MiscController::GENERATOR_RATE));  // aspects never spend it

    popup->Dismiss();
    GlobalConfig::SetRated(0, true);
    // Going back to locked is a change as well and would ask again; only the rating set just
    // before keeps the popup closed.
    W(0).AspectCareer()->IsUnlocked().SetValue(false);
    EXPECT_FALSE(popup->IsShown());
}

TEST_F(RatingTriggerTest, AfterAHighRatingNoGeneratorAsksEither) {
    // Rated before the level is reached, so the trigger fires without a popup: reaching level 2
    // writes the key and shows nothing.
    GlobalConfig::SetRated(0, true);
    MakeController({Rate("Generator1", 2)});
    UpgradeTo(2);
    EXPECT_FALSE(popup->IsShown());
    // The trigger is still spent: a later "not yet rated" does not bring it back.
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey(MiscController::GENERATOR_RATE));
}

TEST_F(RatingTriggerTest, TheChosenWomanUsesTheForcedFemaleSelectors) {
    Configuration::SetGameMode(GameMode::Selective);
    // Needed together with the selective mode, and before the controller is made, for the second
    // list to take the place of the first.
    Configuration::SetSelectedGender(1);
    ASSERT_TRUE(Configuration::IsForceFemale());
    // The two thresholds tell the lists apart: at level 2 the ordinary selector would already have
    // opened the popup, while the forced one waits for 3.
    MakeController({Rate("Generator1", 1)}, {Rate("Generator1", 3)});
    UpgradeTo(2);
    EXPECT_FALSE(popup->IsShown());
    UpgradeTo(3);
    EXPECT_TRUE(popup->IsShown());
}

TEST_F(RatingTriggerTest, ADestroyedControllerNoLongerListens) {
    // One selector of each kind, so that both the generator's and the aspect's subscription have
    // to be gone after the destruction.
    MiscController* controller = MakeController({Rate("Generator1", 1), Rate("", 0, "AspectSocial")});
    Engine::Object::DestroyImmediate(controller->sceneObject());
    UpgradeTo(2);
    W(0).AspectSocial()->IsUnlocked().SetValue(true);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(MiscController::GENERATOR_RATE));
}

}  // namespace
