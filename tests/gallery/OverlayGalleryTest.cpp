// The gallery pages of the services' overlay: an advert while its countdown runs and once its close
// button is there, the no-ads alert, and the purchase confirmation sheet, each over a game canvas.
#include <gtest/gtest.h>

#include <string>

#include "platform/native/NativeClass.h"
#include "platform/native/NativePlugin.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/TimeSpan.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/PurchaseSheet.h"
#include "platform/sdk/PurchasingPlatform.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/gallery/Gallery.h"

namespace {

using Engine::Sdk::AdNetwork;
using Engine::Sdk::SdkOverlay;
using Gallery::SameColor;

// The same green that SetUp paints through the Image, here as 8-bit channels: 76/255, 175/255 and
// 80/255 there become 76, 175 and 80. The two have to change together, or ExpectCovered would
// compare with a colour that isn't underneath and pass without any overlay.
const SDL_Color kGameColour{76, 175, 80, 255};

class OverlayGalleryTest : public Gallery::GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        // A known start for the monotonic clock. StartAdvert moves it to 1001.5, and the adverts'
        // watch times count from there.
        Engine::DeviceClock::SetMonotonicSeconds(1000.0);
        // A bright game screen underneath, so the overlay's dimming shows.
        auto* game = MakeReferenceCanvas("Game");
        auto* rect = MakeRect("Screen", game, {0, 0}, {0, 0}, {0, 0}, {1, 1});
        rect->sceneObject()->AddComponent<Engine::UI::Image>()->SetColor(Engine::Color(76 / 255.0f, 175 / 255.0f, 80 / 255.0f, 1.0f));
    }

    // On the frozen device clock: a video loads, and it is shown.
    SdkOverlay* StartAdvert(double watchSeconds) {
        // Equal bounds leave no spread in the latency: the video takes 1 s to load, so the advance
        // of 1.5 s below is sure to pass it.
        Engine::Sdk::AdNetworkSettings s;
        s.minLatency = s.maxLatency = 1.0;
        s.watchSeconds = watchSeconds;
        AdNetwork::Start(s);
        SdkOverlay* overlay = SdkOverlay::Install();
        Advance(1.5);
        // An EXPECT because the helper returns a value, and gtest's ASSERT macros need a void
        // function.
        EXPECT_TRUE(AdNetwork::IsRewardedVideoAvailable());
        AdNetwork::ShowRewardedVideo("RV_DOUBLE_MONEY");
        return overlay;
    }

    // Every notice due by the new moment has been delivered when it returns.
    static void Advance(double seconds) { Engine::DeviceClock::AdvanceMonotonic(Engine::TimeSpan::FromSeconds(seconds)); }

    // The middle of the shot is no longer the game's bright green: something covers it.
    void ExpectCovered(const Engine::Desktop::OffscreenTarget& shot) const {
        // The sample is at the middle of the width but near the top, at row 40, away from panels
        // in the centre. A dimming that shifts the green by no more than the tolerance of 20 would
        // count as no cover.
        EXPECT_FALSE(SameColor(shot.PixelAt(Gallery::kWidth / 2, 40), kGameColour, 20))
            << Gallery::Describe(shot.PixelAt(Gallery::kWidth / 2, 40));
    }
};

TEST_F(OverlayGalleryTest, AnAdvertWhileItsCountdownRuns) {
    // The advert is shown at 1001.5 s and would run to 1061.5 s; two frames come nowhere near
    // that, so the close button must still be hidden.
    SdkOverlay* overlay = StartAdvert(60.0);
    RunFrames(2);
    ASSERT_TRUE(overlay->advertPanel()->activeInHierarchy());
    ASSERT_FALSE(overlay->closeButton()->sceneObject()->activeInHierarchy());
    auto& shot = Shoot("advert-countdown");
    ExpectCovered(shot);
    // The background for the ink count is taken from the shot itself, at the spot ExpectCovered
    // has checked, so the dimmed game doesn't count as ink and the digits do.
    EXPECT_GT(InkPixels(ShotRect(overlay->countdown()), shot.PixelAt(Gallery::kWidth / 2, 40)), 20) << "the countdown is drawn";
}

TEST_F(OverlayGalleryTest, AnAdvertOnceItsCloseButtonIsThere) {
    SdkOverlay* overlay = StartAdvert(5.0);
    // Shown at 1001.5 s with 5 s to watch, the advert is due at 1006.5 s; this moves the clock to
    // 1007.0 s, half a second past it.
    Advance(5.5);
    RunFrames(2);
    ASSERT_TRUE(overlay->closeButton()->sceneObject()->activeInHierarchy());
    auto& shot = Shoot("advert-close");
    ExpectCovered(shot);
    EXPECT_GT(InkPixels(ShotRect(overlay->closeButton()), shot.PixelAt(Gallery::kWidth / 2, 40)), 100) << "the close button is drawn";
}

TEST_F(OverlayGalleryTest, TheNoAdsAlert) {
    SdkOverlay* overlay = SdkOverlay::Install();
    // The alert is raised by class and method name through the native bridge, so the picture
    // covers that route as well as the overlay's drawing.
    Engine::NativeClass utils("com.tarnwick.vesk.utils.Utils");
    // A typed null: a bare nullptr would have the type std::nullptr_t instead of that of a C
    // string.
    const char* none = nullptr;
    utils.CallStatic("showAlertDialog", "Whoops", "There are no videos available right now. Please try again later.", "OK", none, none);
    RunFrames(2);
    ASSERT_TRUE(overlay->alertPanel()->activeInHierarchy());
    auto& shot = Shoot("alert-no-ads");
    EXPECT_GT(InkPixels(ShotRect(overlay->alertTitle()), shot.PixelAt(Gallery::kWidth / 2, 40)), 20) << "the title is drawn";
    EXPECT_GT(InkPixels(ShotRect(overlay->alertButton(0)), shot.PixelAt(Gallery::kWidth / 2, 40)), 100) << "the OK button is drawn";
    // Index 0 is the OK button measured above. Answering it keeps the alert from being left
    // waiting when the test ends.
    Engine::NativePlugin::AnswerAlert(0);
}

// The least a store listener can be: it keeps the controller it is handed and ignores failures.
// The pointer is borrowed, and null until OnInitialized has run, which is what the test checks
// before it buys.
class NoListener : public Engine::Sdk::IStoreListener {
public:
    void OnInitializeFailed(Engine::Sdk::InitializationFailureReason) override {}
    void OnInitializeFailed(Engine::Sdk::InitializationFailureReason, const std::string&) override {}
    Engine::Sdk::PurchaseProcessingResult ProcessPurchase(const Engine::Sdk::StoreProduct&) override {
        return Engine::Sdk::PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const Engine::Sdk::StoreProduct&, Engine::Sdk::PurchaseFailureReason) override {}
    void OnInitialized(Engine::Sdk::IStoreController& c) override { controller = &c; }
    Engine::Sdk::IStoreController* controller = nullptr;
};

TEST_F(OverlayGalleryTest, ThePurchaseConfirmationSheet) {
    // The listing comes before Initialize, and its price and title are the ones the sheet's
    // question is built from: 4.99 and "80 Diamonds" give "Buy 80 Diamonds for $4.99?".
    Engine::Sdk::PurchasingPlatform::SetListing("gem_pack_1", {4.99, "80 Diamonds", "", 0, 0});
    auto* sheet = Engine::Sdk::PurchaseSheet::Install();
    // The platform gets this local's address, so the purchase has to be over before the test
    // returns.
    NoListener listener;
    Engine::Sdk::PurchasingPlatform::Initialize({{"gem_pack_1", Engine::Sdk::PurchaseProductType::Consumable, {}}}, &listener);
    Step();
    ASSERT_NE(listener.controller, nullptr);
    listener.controller->InitiatePurchase(*listener.controller->WithID("gem_pack_1"));
    RunFrames(2);
    ASSERT_TRUE(sheet->panel()->activeInHierarchy());
    EXPECT_EQ(sheet->question()->text(), "Buy 80 Diamonds for $4.99?");
    auto& shot = Shoot("purchase-sheet");
    EXPECT_GT(InkPixels(ShotRect(sheet->question()), shot.PixelAt(Gallery::kWidth / 2, 40)), 50) << "the question is drawn";
    EXPECT_GT(InkPixels(ShotRect(sheet->buyButton()), shot.PixelAt(Gallery::kWidth / 2, 40)), 100) << "Buy is drawn";
    // Declines the purchase, so that none is pending after the test; the frames that follow run
    // while the listener is still alive.
    Engine::Sdk::PurchasingPlatform::Confirm(false);
    RunFrames(2);
}

}  // namespace
