/*
 * Drives the settings, game information and rating popups and compares what they report with the
 * state behind them: the switches with Vesk::Settings, the choice flags with Configuration, the
 * purchase text with Store and the rating with GlobalConfig. SetUp builds the popups inactive
 * under the layer that carries the controller, and wires the stars, the two rating views and the
 * purchases panel by hand. Some tests then open a popup through a button or the controller, while
 * others call methods on a popup that was never shown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/settings/Settings.h"
#include "economy/world/GlobalConfig.h"
#include "platform/native/NativePlugin.h"
#include "services/store/Store.h"
#include "tests/economy/world/WorldFixture.h"
#include "ui/popups/GameInfoPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/RatingPopup.h"
#include "ui/popups/SettingsButton.h"
#include "ui/popups/SettingsPopup.h"
#include "ui/widgets/Switcher.h"

namespace {

// The version test registers its native methods under this class name, and the popups reach those
// replacements only while they call the same name.
constexpr const char* kUtils = "com.tarnwick.vesk.utils.Utils";

class SettingsTest : public WorldTests::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        MakeScene();
        layer = MakeObject("Popups");
        popups = layer->AddComponent<PopupController>();
        settings = Hidden<SettingsPopup>("SettingsPopup");
        info = Hidden<GameInfoPopup>("GameInfoPopup");
        info->purchases = MakeObject("Purchases", info->sceneObject());
        rating = Hidden<RatingPopup>("RatingPopup");
        // Each star switches a child object of its own, so a test can tell whether a star is lit
        // from the child's active flag without asking the switcher.
        for (int i = 0; i < 5; ++i) {
            auto* star = MakeObjectWith<Switcher>("Star" + std::to_string(i), rating->sceneObject());
            star->bindOnEnable = false;
            Engine::SceneObject* lit = MakeObject("Lit", star->sceneObject());
            star->onStates.push_back(Switcher::Binder::Active(lit, true));
            star->offStates.push_back(Switcher::Binder::Active(lit, false));
            stars.push_back(lit);
            rating->stars.emplace_back(star);
        }
        // The two states mirror each other: on shows the rating view and hides the thanks, off
        // does the reverse, so an applied state leaves exactly one of them active.
        auto* views = MakeObjectWith<Switcher>("Views", rating->sceneObject());
        views->bindOnEnable = false;
        rateView = MakeObject("Rate", views->sceneObject());
        thanksView = MakeObject("Thanks", views->sceneObject());
        views->onStates = {Switcher::Binder::Active(rateView, true), Switcher::Binder::Active(thanksView, false)};
        views->offStates = {Switcher::Binder::Active(rateView, false), Switcher::Binder::Active(thanksView, true)};
        rating->tySwitcher = views;
    }

    // The object is switched off before the component joins it, so the popup does not sit on an
    // active object until something shows it.
    template <class T>
    T* Hidden(const std::string& name) {
        Engine::SceneObject* object = MakeObject(name, layer);
        object->SetActive(false);
        return object->AddComponent<T>();
    }

    int LitStars() const {
        int lit = 0;
        for (auto* star : stars) lit += star->activeSelf() ? 1 : 0;
        return lit;
    }

    Engine::SceneObject* layer = nullptr;
    PopupController* popups = nullptr;
    SettingsPopup* settings = nullptr;
    GameInfoPopup* info = nullptr;
    RatingPopup* rating = nullptr;
    std::vector<Engine::SceneObject*> stars;
    Engine::SceneObject* rateView = nullptr;
    Engine::SceneObject* thanksView = nullptr;
};

TEST_F(SettingsTest, EachSwitchTogglesBackAfterTwoPressesAndTellsItsBinders) {
    // Opening goes through the button, so the assertion below also covers the path from the press
    // to the shown popup.
    MakeObjectWith<SettingsButton>("SettingsButton")->OnPressed();
    ASSERT_TRUE(settings->IsShown());
    int raised = 0;
    settings->AddOnDataChangedEvent(DataChangedHandler(&raised, "Count", [&raised](IDataProvider*, std::int32_t, const Engine::Any&) { ++raised; }));

    // Each row pairs one toggle with two readers, the popup's own and the one of the stored
    // settings, so the same loop can compare them for every switch.
    struct Switch {
        std::function<void()> toggle;
        std::function<bool()> shown;
        std::function<bool()> stored;
    };
    SettingsPopup* popup = settings;
    const std::vector<Switch> switches{
        {[popup] { popup->ToggleSfx(); }, [popup] { return popup->SfxEnabled(); }, [] { return Vesk::Settings::SfxEnabled(); }},
        {[popup] { popup->ToggleMusic(); }, [popup] { return popup->MusicEnabled(); }, [] { return Vesk::Settings::MusicEnabled(); }},
        {[popup] { popup->ToggleVibrate(); }, [popup] { return popup->VibrateEnabled(); },
         [] { return Vesk::Settings::VibrateEnabled(); }},
    };
    for (const Switch& s : switches) {
        // The starting value is read, not assumed, so the loop holds whether a switch starts on or
        // off, and the second press puts the setting back where it was.
        const bool first = s.shown();
        // The counter runs on across the rows, so each one measures a difference: the first goes
        // from 0 to 2, the next from 2 to 4.
        const int before = raised;
        s.toggle();
        EXPECT_NE(s.shown(), first);
        EXPECT_EQ(s.stored(), s.shown()) << "the switch lives in the settings";
        s.toggle();
        EXPECT_EQ(s.shown(), first);
        EXPECT_EQ(raised - before, 2) << "every toggle refreshes the bound switch";
    }
    EXPECT_FALSE(settings->ShowPrivacySettings());
    EXPECT_FALSE(settings->ShowDataSettings());
}

// Both popups are asked while still hidden. The name comes back as a string and the code as an
// integer, joined by a hyphen; the information popup adds the " (Live)" suffix.
TEST_F(SettingsTest, VersionTextsJoinTheNameAndTheCode) {
    Engine::NativePlugin::DefineMethod(kUtils, "getAppVersionName", {},
                                       [](const auto&) { return Engine::NativeValue(std::string("1.4.2")); });
    Engine::NativePlugin::DefineMethod(kUtils, "getAppVersionCode", {},
                                       [](const auto&) { return Engine::NativeValue(std::int32_t{57}); });
    EXPECT_EQ(settings->Version(), "1.4.2-57");
    EXPECT_EQ(info->Version(), "1.4.2-57 (Live)");
}

// Without purchases the text still has its headings, and a sum of $0. With purchases, each product
// is a tabbed line with its count, and each transaction id goes two tabs deep under its product.
TEST_F(SettingsTest, ThePurchaseTextListsCountsAndTransactions) {
    settings->ShowGameInfoPopup();
    ASSERT_TRUE(info->IsShown());
    EXPECT_FALSE(info->purchases.Get()->activeSelf()) << "the purchases panel opens hidden";
    EXPECT_EQ(info->Purchases(), "Purchased:\n\t\nTransactions:\n\n\nPayment Sum: $0");

    Store::Purchases = {{"gem_pack_1", 2}, {"starter_pack", 1}};
    Store::Transactions = {{"gem_pack_1", {"t1", "t2"}}, {"starter_pack", {"t3"}}};
    const std::string text = info->Purchases();
    // Only the part before the payment sum is compared. Were that heading missing, find would
    // return npos, substr would keep the whole text and the comparison would still run against it.
    EXPECT_EQ(text.substr(0, text.find("\n\nPayment Sum")),
              "Purchased:\n\tgem_pack_1: 2\n\tstarter_pack: 1\nTransactions:\n\tgem_pack_1: \n\t\tt1\n\t\tt2\n\tstarter_pack: \n\t\tt3");
    info->TogglePurchases();
    EXPECT_TRUE(info->purchases.Get()->activeSelf());
    info->TogglePurchases();
    EXPECT_FALSE(info->purchases.Get()->activeSelf());
}

// Each group of flags must have just the configured member raised: mode, gender and interstitial
// interval are set once, and the other flags of each group are checked to be false.
TEST_F(SettingsTest, TheModeAndChoiceFlagsFollowTheConfiguration) {
    Configuration::SetGameMode(GameMode::Selective);
    Configuration::SetSelectedGender(1);
    Configuration::SetInterstitialInterval(150);
    EXPECT_TRUE(info->IsMode2());
    EXPECT_FALSE(info->IsMode0() || info->IsMode1());
    EXPECT_TRUE(info->IsWomenSelected());
    EXPECT_FALSE(info->IsManSelected() || info->IsNoneSelected());
    EXPECT_TRUE(info->Inter150Seleccted());
    EXPECT_FALSE(info->InterNoSeleccted() || info->Inter300Seleccted() || info->InterNoneSeleccted());
    // These calls ask for other values than the configured ones, so the two checks after them
    // would fail if the popup's setters wrote to the configuration.
    info->SetGameMode(0);
    info->SelectGender(0);
    EXPECT_TRUE(info->IsMode2()) << "the information popup only shows the configuration";
    EXPECT_TRUE(info->IsWomenSelected());
}

// The star index starts at zero, so index 3 is a rating of four stars, the lowest that opens the
// store, and index 2, three stars, is the highest that only gets the thanks.
TEST_F(SettingsTest, HighRatingsOpenTheStoreAndCloseLowOnesThankAndStay) {
    struct Case {
        int star;
        bool opensStore;
    };
    for (const Case c : {Case{4, true}, Case{3, true}, Case{2, false}, Case{0, false}}) {
        // Each row must start without traces of the last one: the log line left by index 3 would
        // otherwise make the check for index 2 fail, and so would its rated flag.
        Logs().Clear();
        GlobalConfig::SetRated(0, false);
        popups->Show<RatingPopup>(true, Engine::Any(), false, true);
        EXPECT_EQ(LitStars(), 5) << "each opening starts with five stars";
        EXPECT_TRUE(rateView->activeSelf());
        // The popup receives the clicked object, not a number, and has to find its place among the
        // stars; index 2 then leaves three lit.
        rating->OnStarButtonClicked(rating->stars[static_cast<std::size_t>(c.star)].Get()->sceneObject());
        EXPECT_EQ(LitStars(), c.star + 1);
        rating->OnRateButtonPressed();
        EXPECT_EQ(Logs().Contains(Engine::LogLevel::Info, "Show Rate 0"), c.opensStore) << "star " << c.star;
        EXPECT_EQ(GlobalConfig::HasRated(0), c.opensStore);
        EXPECT_EQ(rating->IsShown(), !c.opensStore);
        if (!c.opensStore) {
            EXPECT_TRUE(thanksView->activeSelf());
            EXPECT_FALSE(rateView->activeSelf());
            rating->OnCloseButtonClicked();
            EXPECT_FALSE(rating->IsShown());
        }
        RunSeconds(0.5);  // the closing animation
    }
    // A click outside the five lights none; closing without rating lets the game ask again.
    GlobalConfig::SetRated(0, true);
    // The rated flag was set to true just before, so finding it false at the end shows that
    // closing cleared it and that it was not simply false from the start.
    popups->Show<RatingPopup>(true, Engine::Any(), false, true);
    rating->OnStarButtonClicked(layer);
    EXPECT_EQ(LitStars(), 0);
    rating->OnCloseButtonClicked();
    EXPECT_FALSE(GlobalConfig::HasRated(0));
}

}  // namespace
