#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devtools/editor/EditorAd.h"
#include "devtools/editor/EditorMediation.h"
#include "devtools/editor/EditorPanels.h"
#include "devtools/editor/Flickr.h"
#include "devtools/editor/MockCanvas.h"
#include "platform/assets/Resources.h"
#include "platform/core/Texture.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/GlobalState.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "services/executors/Executor.h"
#include "services/executors/MainThreadExecutor.h"
#include "services/startup/Bootstrap.h"
#include "services/store/Inventory.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/UIFixture.h"
#include "ui/main/DeviceLayout.h"
#include "platform/core/Screen.h"

namespace {

using Engine::LogLevel;

class EditorSubstitutesTest : public TestSupport::UIFixture {
protected:
    // The switch is static and has to be on before a test creates its canvas, because a canvas
    // made while it is off removes itself.
    void SetUp() override {
        UIFixture::SetUp();
        MockCanvas::SetSubstitutesEnabled(true);
    }
    // Undoes the static state before the base fixture goes down: the substitutes switch, and the
    // resource root that the store tests point at the real content.
    void TearDown() override {
        MockCanvas::SetSubstitutesEnabled(false);
        Engine::Resources::ResetForTests();
        UIFixture::TearDown();
    }

    MockCanvas* MakeMockCanvas() {
        auto* canvas = MakeCanvas("MockCanvas");
        return canvas->sceneObject()->AddComponent<MockCanvas>();
    }
    // Builds an advert the way a scene would hold it: a CanvasGroup for the fade, and the object
    // left inactive so that showing it has a visible effect. The caller still has to assign it to
    // the canvas.
    EditorAd* MakeAd(MockCanvas* mock, const std::string& name) {
        auto* rect = MakeRect(name, mock, {1080, 1920});
        rect->sceneObject()->AddComponent<Engine::UI::CanvasGroup>();
        auto* ad = rect->sceneObject()->AddComponent<EditorAd>();
        rect->sceneObject()->SetActive(false);
        return ad;
    }
};

// Counts how often each callback ran. The callbacks keep a pointer to this object, so it must
// outlive every advert they are passed to and must not be moved meanwhile.
struct Outcome {
    int complete = 0;
    int notComplete = 0;
    MockCanvas::Callback Complete() {
        return [this] { ++complete; };
    }
    MockCanvas::Callback NotComplete() {
        return [this] { ++notComplete; };
    }
};

TEST_F(EditorSubstitutesTest, ResettingTheViewAppliesEveryPadinatorAgain) {
    MockCanvas* mock = MakeMockCanvas();
    Engine::Screen::SetResolution(768, 1024);  // squat: AspectBasedTablet holds
    Engine::UI::RectTransform* bar = MakeRect("Bar", mock, {400, 100}, {0, 300});
    auto* padinator = bar->sceneObject()->AddComponent<Padinator>();
    ASSERT_EQ(bar->anchoredPosition(), Engine::Vector2(0.0f, 300.0f)) << "the default pad moves nothing";
    // A pad that applies only on squat screens. Its top of 110 lowers the bar from y 300 to 190.
    Padinator::Pad squat;
    squat.top = 110.0f;
    squat.conditions = {Padinator::ConditionInfo{false, "AspectBasedTablet"}};
    padinator->pads = {squat};
    mock->ResetView();
    EXPECT_EQ(bar->anchoredPosition(), Engine::Vector2(0.0f, 190.0f)) << "the reset laid it out for this screen";
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Reseting view: is iPhone X: False"));
    // A second reset has to start from the authored position again; padding the already padded one
    // would give 80.
    mock->ResetView();
    EXPECT_EQ(bar->anchoredPosition(), Engine::Vector2(0.0f, 190.0f)) << "again, without piling up";
}

TEST_F(EditorSubstitutesTest, WithoutAMockCanvasEveryOperationReportsIt) {
    Outcome outcome;
    MockCanvas::ShowIncentivized(outcome.Complete(), outcome.NotComplete());
    EXPECT_EQ(outcome.notComplete, 1) << "a rewarded request fails at once";
    EXPECT_EQ(outcome.complete, 0);
    EXPECT_FALSE(MockCanvas::Purchase("gem_pack_1"));
    MockCanvas::ShowBanner();
    MockCanvas::ShowDialog("t", "m", "ok", "", "");
    MockCanvas::Share("hello", "");
    // One error for each of the five calls above, the failed purchase included.
    EXPECT_EQ(Logs().Count(LogLevel::Error, "No DebugCanvas found"), 5u);
}

TEST_F(EditorSubstitutesTest, AMockCanvasReportsEachMissingPart) {
    MakeMockCanvas();
    ASSERT_NE(MockCanvas::Instance(), nullptr);
    Outcome outcome;
    // The canvas exists but has no parts, so each operation gets past the canvas check and stops
    // at the part it needs. Purchase names the dialog as its missing part.
    const std::vector<std::pair<std::function<void()>, std::string>> cases{
        {[] { MockCanvas::ShowBanner(); }, "No Banner found"},
        {[] { MockCanvas::HideBanner(); }, "No Banner found"},
        {[] { MockCanvas::ShowInterstitial(nullptr); }, "No InterstitialAd found"},
        {[&outcome] { MockCanvas::ShowIncentivized(outcome.Complete(), outcome.NotComplete()); }, "No Incentivized found"},
        {[] { MockCanvas::ShowDialog("t", "m", "ok", "", ""); }, "No Dialog found"},
        {[] { EXPECT_FALSE(MockCanvas::Purchase("gem_pack_1")); }, "No Dialog found"},
        {[] { MockCanvas::Share("hello", ""); }, "No Share Dialog found"},
    };
    for (const auto& [operation, error] : cases) {
        // Clearing first lets the comparison below demand exactly one error per operation, with
        // nothing carried over from the previous one.
        Logs().Clear();
        operation();
        EXPECT_EQ(Logs().Messages(LogLevel::Error), std::vector<std::string>{error});
    }
    // This differs from the case with no canvas at all, where the same request calls notComplete
    // at once.
    EXPECT_EQ(outcome.notComplete, 0) << "with a canvas a missing advert calls nothing";
}

TEST_F(EditorSubstitutesTest, TheMockCanvasIsDormantInTheGame) {
    // Must come before the canvas is made, since SetUp switched the substitutes on.
    MockCanvas::SetSubstitutesEnabled(false);
    auto* mock = MakeMockCanvas();
    // A Ref turns false once its object is destroyed, so it can be tested after the frame, when a
    // raw pointer might dangle.
    Engine::Ref<Engine::SceneObject> object(mock->sceneObject());
    Step();
    EXPECT_FALSE(object);
    EXPECT_EQ(MockCanvas::Instance(), nullptr);
}

TEST_F(EditorSubstitutesTest, TheFakeAdvertRunsItsIndicatorAndEndsByItsButtons) {
    auto* mock = MakeMockCanvas();
    mock->rewardedAd = MakeAd(mock, "Rewarded");
    Outcome outcome;
    MockCanvas::ShowIncentivized(outcome.Complete(), outcome.NotComplete());
    EditorAd* ad = mock->rewardedAd.Get();
    ASSERT_TRUE(ad->sceneObject()->activeSelf());
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Flickr: no picture service set"));
    RunSeconds(0.3);  // the fade
    EXPECT_FLOAT_EQ(ad->GetComponent<Engine::UI::CanvasGroup>()->alpha(), 1.0f);
    RunSeconds(2.5);
    // About 2.5 seconds after the fade the indicator stands at half, so a full run takes about 5
    // seconds. The tolerance absorbs the frames around the fade.
    EXPECT_NEAR(ad->Progress(), 0.5f, 0.05f);
    // Runs well past the end to show that progress stops at 1 and that the advert stays open until
    // a button is pressed.
    RunSeconds(4.0);
    EXPECT_FLOAT_EQ(ad->Progress(), 1.0f);
    EXPECT_EQ(outcome.complete + outcome.notComplete, 0) << "nothing follows the indicator";

    ad->OnClickFinish();
    EXPECT_EQ(outcome.complete, 1);
    EXPECT_FALSE(ad->sceneObject()->activeSelf());
    // Finishing has used up both callbacks, so a late press on the other button must not also
    // report a failure for the same advert.
    ad->OnClickInterrupt();
    EXPECT_EQ(outcome.notComplete, 0) << "the callbacks are spent";

    // Showing the same advert again hands it fresh callbacks, and this time only the interrupted
    // count may rise.
    MockCanvas::ShowIncentivized(outcome.Complete(), outcome.NotComplete());
    ad->OnClickInterrupt();
    EXPECT_EQ(outcome.notComplete, 1);
    EXPECT_EQ(outcome.complete, 1);
}

TEST_F(EditorSubstitutesTest, BannerSizeFollowsTheScreensDensityAndTheCanvasWidth) {
    using B = EditorBannerAd;
    EXPECT_EQ(B::BannerPhone.ToString(), "320x50");
    EXPECT_EQ(B::BannerTablet.ToString(), "728x90");
    struct Case {
        B::Resolution resolution;
        B::BannerSize size;
        Engine::Vector2 canvas;
        int width;
        int height;
    };
    // The screen is given in pixels and then in density-independent units, and their ratio scales
    // the banner. 1080 / 360 is 3, so 320x50 becomes 960x150. 1080 / 411 is about 2.63, giving
    // roughly 840.9 by 131.4, cut down to 840 and 131. The canvas is as wide as the screen in the
    // first three cases, so it adds no scaling. An unknown resolution of zeros must yield an empty
    // banner and not a division by zero.
    const std::vector<Case> cases{
        {{1080, 1920, 360, 640}, B::BannerPhone, {1080, 1920}, 960, 150},
        {{1080, 1920, 411, 731}, B::BannerPhone, {1080, 1920}, 840, 131},
        {{1536, 2048, 768, 1024}, B::BannerTablet, {1536, 2048}, 1456, 180},
        {{0, 0, 0, 0}, B::BannerPhone, {1080, 1920}, 0, 0},
    };
    for (const Case& c : cases) {
        const B::BannerSize actual = B::ActualBannerSize(c.resolution, c.size, c.canvas);
        EXPECT_EQ(actual.width, c.width);
        EXPECT_EQ(actual.height, c.height);
    }
}

TEST_F(EditorSubstitutesTest, TheDialogShowsOnlyButtonsWithTextsAndAnswersAsTheNativeAlert) {
    auto* mock = MakeMockCanvas();
    auto* holder = MakeObject("Inactive holder");
    // Deactivated before the Bootstrap is attached below it, so the component exists without ever
    // being active in the hierarchy.
    holder->SetActive(false);
    MakeObject("Bootstrap", holder)->AddComponent<Bootstrap>();
    auto* dialogRoot = MakeRect("Dialog", mock, {800, 600});
    // Kept inactive while the dialog is added and its fields are filled; it is activated only once
    // everything it refers to is in place.
    dialogRoot->sceneObject()->SetActive(false);
    auto* dialog = dialogRoot->sceneObject()->AddComponent<EditorDialog>();
    auto* box = MakeRect("Box", dialogRoot, {700, 500});
    dialog->dialog = box->sceneObject();
    dialog->image = dialogRoot->sceneObject()->AddComponent<Engine::UI::Image>();
    // Gives each text a button of its own as parent, because the dialog hides a choice by
    // switching off the parent of its text.
    auto label = [&](const std::string& name) {
        auto* button = MakeRect(name + " button", box, {200, 80});
        return MakeElement<Engine::UI::Text>(name, button, {200, 80});
    };
    dialog->title = MakeElement<Engine::UI::Text>("Title", box, {600, 80});
    dialog->message = MakeElement<Engine::UI::Text>("Message", box, {600, 200});
    dialog->ok = label("Ok");
    dialog->cancel = label("Cancel");
    dialog->more = label("More");
    dialogRoot->sceneObject()->SetActive(true);
    EXPECT_FALSE(box->sceneObject()->activeSelf()) << "hidden before its first frame";
    EXPECT_FALSE(dialog->image->enabled());

    MockCanvas::ShowDialog("Rate us", "Do you like it?", "Yes", "", "Later");
    EXPECT_TRUE(box->sceneObject()->activeSelf());
    EXPECT_EQ(dialog->title->text(), "Rate us");
    // Looks at the parent, since it is the whole button that must disappear and not just its
    // caption.
    EXPECT_FALSE(dialog->cancel->transform()->parent()->sceneObject()->activeSelf());
    EXPECT_TRUE(dialog->more->transform()->parent()->sceneObject()->activeSelf());

    // The answer goes out as the same kind of message a native alert sends, with the button's
    // index after the colon, and the box closes.
    dialog->OnClicked(2);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "OnNativeMessage(dialog:2)"));
    EXPECT_FALSE(box->sceneObject()->activeSelf());
}

TEST_F(EditorSubstitutesTest, TheRestoreSheetListsEveryKeptProductSwitchedOffOnEveryShow) {
    // The catalogue is read from the project's real content, so the root must be set before the
    // inventory is first asked for.
    Engine::Resources::SetRoot(std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources");
    Inventory* inventory = Inventory::Instance();
    ASSERT_NE(inventory, nullptr);
    // The expected rows: every product that is not consumable, in catalogue order. Using the
    // catalogue itself keeps the test valid when products are added.
    std::vector<std::string> kept;
    for (const Inventory::Product& p : inventory->Products()) {
        if (p.Type() != Inventory::ProductType::Consumable) kept.push_back(p.id);
    }
    ASSERT_FALSE(kept.empty());
    // Without at least one consumable the comparison could not tell a filtered list from a
    // complete one.
    ASSERT_LT(kept.size(), inventory->Products().size()) << "the catalogue has consumables to leave out";

    auto* mock = MakeMockCanvas();
    auto* sheetRect = MakeRect("Restore", mock, {1080, 900});
    auto* sheet = sheetRect->sceneObject()->AddComponent<EditorRestoreSheet>();
    auto* content = MakeRect("Content", sheetRect, {1000, 800});
    // The template lives in the same container as the rows made from it, so code that walks the
    // children has to allow for it.
    auto* tmpl = MakeElement<Engine::UI::Toggle>("Toggle", content, {1000, 80});
    MakeElement<Engine::UI::Text>("Label", tmpl->GetComponent<Engine::UI::RectTransform>(), {900, 80});
    sheet->toggleTemplate = tmpl;

    // Collects the label of every row except the template and checks on the way that each row is
    // switched off. The true argument includes inactive children in the search for the label.
    auto listed = [&] {
        std::vector<std::string> ids;
        for (int i = 0; i < content->transform()->childCount(); ++i) {
            Engine::SceneObject* child = content->transform()->GetChild(i)->sceneObject();
            if (child == tmpl->sceneObject()) continue;
            ids.push_back(child->GetComponentInChildren<Engine::UI::Text>(true)->text());
            EXPECT_FALSE(child->GetComponent<Engine::UI::Toggle>()->isOn());
        }
        return ids;
    };
    sheet->Show();
    EXPECT_EQ(listed(), kept);
    EXPECT_FALSE(tmpl->sceneObject()->activeSelf());
    // Child 0 is the template, so child 1 is the first listed product, the one kept.front() names.
    content->transform()->GetChild(1)->sceneObject()->GetComponent<Engine::UI::Toggle>()->SetIsOn(true);
    EXPECT_EQ(sheet->GetChecked(), std::vector<std::string>{kept.front()});

    sheet->Show();
    // Rows left over from the first show would appear here as duplicates, and the one switched on
    // would still be checked.
    EXPECT_EQ(listed(), kept) << "listed afresh, all switched off again";
    EXPECT_TRUE(sheet->GetChecked().empty());
}

TEST_F(EditorSubstitutesTest, PurchaseOpensTheStoreWithTheProductsSheet) {
    Engine::Resources::SetRoot(std::filesystem::path(IDLE_SOURCE_DIR) / "content" / "resources");
    auto* mock = MakeMockCanvas();
    auto* storeRect = MakeRect("Store", mock, {1080, 1920});
    auto* group = storeRect->sceneObject()->AddComponent<Engine::UI::CanvasGroup>();
    // The store starts hidden, so its becoming active below can only come from the purchase call.
    storeRect->sceneObject()->SetActive(false);
    auto* store = storeRect->sceneObject()->AddComponent<EditorStore>();
    auto* purchase = MakeRect("Purchase", storeRect, {1080, 600})->sceneObject()->AddComponent<EditorPurchaseSheet>();
    auto* restore = MakeRect("Restore", storeRect, {1080, 600})->sceneObject()->AddComponent<EditorRestoreSheet>();
    store->canvasGroup = group;
    store->purchaseSheet = purchase;
    store->restoreSheetSheet = restore;
    const std::string id = Inventory::Instance()->Products().front().id;

    EXPECT_TRUE(MockCanvas::Purchase(id));
    // Long enough for the store's fade and the sheet's slide to finish; the checks below expect
    // full opacity and the sheet at its resting height of 0.
    RunSeconds(0.6);
    EXPECT_TRUE(storeRect->sceneObject()->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(purchase->sceneObject()->activeSelf());
    // Both sheets share one store, so opening one must leave the other hidden.
    EXPECT_FALSE(restore->sceneObject()->activeSelf());
    EXPECT_EQ(purchase->Pid(), id);
    ASSERT_NE(purchase->Product(), nullptr);
    EXPECT_EQ(purchase->Product()->id, id);
    EXPECT_FLOAT_EQ(purchase->GetComponent<Engine::UI::RectTransform>()->anchoredPosition().y, 0.0f);

    store->OnFinish();
    RunSeconds(0.3);
    EXPECT_FALSE(storeRect->sceneObject()->activeSelf());
    // An unknown id must clear the product instead of leaving the one from the previous purchase.
    purchase->Show("no-such-product");
    EXPECT_EQ(purchase->Product(), nullptr);
}

// Puts both executors into the scene before a test constructs its mediation, which delivers its
// results over later frames.
class EditorMediationTest : public EditorSubstitutesTest {
protected:
    void SetUp() override {
        EditorSubstitutesTest::SetUp();
        MakeObjectWith<Executor>("Executor");
        MakeObjectWith<MainThreadExecutor>("MainThreadExecutor");
    }
};

TEST_F(EditorMediationTest, ALoadHitsOrMissesByTheDrawAndEndsAfterTheDrawnLatency) {
    struct Case {
        double hitDraw;
        double latencyDraw;
        bool hit;
        double latency;
    };
    // The expected latency is 1 + 4 x draw seconds: 0.25 gives 2, 0 gives 1 and 1 gives 5. A hit
    // draw of 0.9 still succeeds while 1.0 fails, so the limit lies between them.
    for (const Case& c : {Case{0.2, 0.25, true, 2.0}, Case{1.0, 0.0, false, 1.0}, Case{0.9, 1.0, true, 5.0}}) {
        EditorMediation mediation;
        std::vector<double> draws{c.hitDraw, c.latencyDraw};
        std::size_t next = 0;
        // The first draw decides hit or miss, the second the latency. at() throws if a load asks
        // for a third, so an extra draw cannot go unnoticed.
        mediation.SetDraws([&] { return draws.at(next++); });
        int loaded = 0;
        int failed = 0;
        mediation.OnRewardedAdLoadedEvent.Add(&mediation, "loaded", [&](std::string) { ++loaded; });
        mediation.OnRewardedAdLoadFailedEvent.Add(&mediation, "failed", [&](std::string, std::string) { ++failed; });
        Logs().Clear();

        mediation.LoadRewarded();
        EXPECT_TRUE(Logs().Contains(LogLevel::Info, std::string("LoadRewarded: ") + (c.hit ? "Hit" : "Failed") + " in " +
                                                        Engine::Format("{0}", static_cast<float>(c.latency)) + " seconds"));
        // Stops 0.1 seconds short of the latency, then the second run ends 0.2 seconds past it, so
        // the event is pinned to that window without depending on the exact frame.
        RunSeconds(c.latency - 0.1);
        EXPECT_EQ(loaded + failed, 0) << "not before the latency";
        RunSeconds(0.3);
        EXPECT_EQ(loaded, c.hit ? 1 : 0);
        EXPECT_EQ(failed, c.hit ? 0 : 1);
        EXPECT_EQ(mediation.IsRewardedAvailable(), c.hit);
    }
}

TEST_F(EditorMediationTest, ACompletedVideoGrantsGoldThenDismissesAndAnInterruptedOneOnlyDismisses) {
    auto* mock = MakeMockCanvas();
    mock->rewardedAd = MakeAd(mock, "Rewarded");
    EditorMediation mediation;
    // One list for all three events, so their order is checked as well as their number.
    std::vector<std::string> events;
    mediation.OnRewardedAdDisplayedEvent.Add(&mediation, "shown", [&](std::string) { events.push_back("shown"); });
    mediation.OnRewardedAdReceivedRewardEvent.Add(&mediation, "reward", [&](std::string, Mediation::Reward r) {
        events.push_back("reward " + r.label);
    });
    mediation.OnRewardedAdDismissedEvent.Add(&mediation, "dismissed", [&](std::string) { events.push_back("dismissed"); });

    // No load comes first: the show does not depend on one, and no rewarded advert counts as
    // available afterwards.
    mediation.ShowRewarded();
    mock->rewardedAd->OnClickFinish();
    // The events may arrive some frames after the click, so a few frames pass before the list is
    // read.
    RunFrames(5);
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "reward Gold", "dismissed"}));
    EXPECT_FALSE(mediation.IsRewardedAvailable());

    events.clear();
    mediation.ShowRewarded();
    mock->rewardedAd->OnClickInterrupt();
    RunFrames(5);
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "dismissed"}));
}

class PictureDownloadTest : public EditorMediationTest {
protected:
    // Steps frames until the download routine ends (the request runs on its own thread).
    void RunUntil(const std::function<bool()>& done) {
        // Gives up after 500 rounds of at least 5 ms, about 2.5 seconds, without failing by
        // itself; the checks that follow then report the unfinished download. The sleep gives the
        // request's thread time to work between frames.
        for (int i = 0; i < 500 && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

TEST_F(PictureDownloadTest, APictureIsSavedKeptAndShownByTheNextAdvert) {
    // Width and height differ, and neither matches the requested size, so the later checks prove
    // that this very picture came back.
    Engine::Texture2D picture(4, 6);
    const std::vector<std::uint8_t> png = picture.EncodeToPNG();
    std::vector<std::string> paths;
    TestSupport::HttpTestServer server([&](const std::string& path) {
        paths.push_back(path);
        // Any path but the expected one gets a 404, so a wrongly built request cannot deliver a
        // picture.
        if (path != "/720/1080") return TestSupport::HttpReply(404);
        // Built from the byte range, because PNG data contains zero bytes that would end a C
        // string early.
        return TestSupport::HttpReply(200, std::string(png.begin(), png.end()), "image/png");
    });
    // The port is known only once the server is up, so the address is set after it.
    Flickr::SetServiceAddress("http://127.0.0.1:" + std::to_string(server.Port()));

    Engine::RoutineHandle download = Flickr::Download("landscape,nature");
    ASSERT_TRUE(download.IsRunning());
    RunUntil([&] { return !download.IsRunning(); });

    EXPECT_EQ(paths, std::vector<std::string>{"/720/1080"});
    EXPECT_TRUE(std::filesystem::exists(Flickr::LastDownloadFile()));
    EXPECT_EQ(Engine::PlayerPrefs::GetString("Flickr-Recent"), Flickr::LastDownloadFile().string());
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Save image to " + Flickr::LastDownloadFile().string()));
    ASSERT_NE(Flickr::Current(), nullptr);
    EXPECT_EQ(Flickr::Current()->width(), 4);

    Engine::GlobalState::ClearGame();  // a new launch: the picture comes from the kept file
    // Clearing the game state drops the picture held in memory, so a result here must have been
    // read back through the stored path.
    ASSERT_NE(Flickr::Current(), nullptr);
    EXPECT_EQ(Flickr::Current()->height(), 6);

    auto* mock = MakeMockCanvas();
    mock->rewardedAd = MakeAd(mock, "Rewarded");
    // The advert takes the current picture by itself: the logged size is that of the file, and a
    // sprite is made from it.
    MockCanvas::ShowRewarded();
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Flickr Texture 4, 6"));
    EXPECT_NE(mock->rewardedAd->Sprite(), nullptr);
}

TEST_F(PictureDownloadTest, AnErrorStatusIsLoggedAndKeepsThePreviousPicture) {
    TestSupport::HttpTestServer server([](const std::string&) { return TestSupport::HttpReply(503, "busy"); });
    Flickr::SetServiceAddress("http://127.0.0.1:" + std::to_string(server.Port()));
    Engine::RoutineHandle download = Flickr::Download("");
    RunUntil([&] { return !download.IsRunning(); });
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Error download HTTP 503"));
    // There was no picture before, so a failed download must leave none, and no stored path that a
    // later launch would try to open.
    EXPECT_EQ(Flickr::Current(), nullptr);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("Flickr-Recent"));
}

TEST_F(PictureDownloadTest, TheKeptPathIsNeverFollowedElsewhere) {
    const std::filesystem::path elsewhere = std::filesystem::path(Documents().Path()) / "elsewhere.png";
    Engine::Texture2D picture(2, 2);
    const std::vector<std::uint8_t> png = picture.EncodeToPNG();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(elsewhere, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                     static_cast<std::streamsize>(png.size()));
    // The path leads to an existing, valid PNG that Flickr did not download itself. A null picture
    // below therefore cannot be put down to a missing or broken file.
    Engine::PlayerPrefs::SetString("Flickr-Recent", elsewhere.string());
    EXPECT_EQ(Flickr::Current(), nullptr);
}

}  // namespace
