// The gallery pages of the interface's shared pieces in the game scene: the quit question on the
// dimmed popup layer, a VIP-layer popup over it, forty coins in mid-air, the tooltip at the
// screen's right edge, and a sampler of the small widgets.
#include <gtest/gtest.h>

#include "content/scenes/Palette.h"
#include "content/scenes/PopupBuilders.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/UniverseController.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/CommonUI.h"
#include "ui/main/MainGameTabs.h"
#include "ui/main/SimpleTooltip.h"
#include "ui/popups/QuitGamePopup.h"
#include "ui/popups/ShopPopup.h"
#include "ui/popups/TopPopupController.h"
#include "ui/popups/VipPopup.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/DisplayTimer.h"
#include "ui/widgets/RippleBase.h"
#include "ui/widgets/SmallWidgets.h"
#include "ui/widgets/TextSetter.h"
#include "ui/widgets/UIForcer.h"

namespace {

using Gallery::Describe;
using Gallery::SameColor;
using Gallery::Sdl;

// The panel of every popup frame, and the black dim at 160/255 over it.
const Engine::Color kPanel{0.97f, 0.96f, 0.94f, 1.0f};

// Expected colour of an opaque pixel seen through that many dims. One layer keeps 1 - 160/255,
// about 0.373, of each channel, and a second multiplies again, to about 0.139. kPanel under one
// layer comes to roughly 92, 91, 89 out of 255. Alpha stays 1 because the result is compared with
// a finished picture, not blended again.
Engine::Color Dimmed(const Engine::Color& c, int layers = 1) {
    float k = 1.0f;
    for (int i = 0; i < layers; ++i) k *= 1.0f - 160.0f / 255.0f;
    return {c.r * k, c.g * k, c.b * k, 1.0f};
}

// Runs the real game scene without its launcher, so the tests find CommonUI, the tooltip and the
// popup controllers as the game sets them up. The start popups are closed first, because they
// would otherwise cover the pixels the tests sample.
class InterfaceGalleryTest : public Gallery::GalleryFixture {
protected:
    // The order matters: the scene starts on top of the base fixture, gets one step, and only then
    // are its start popups closed. The 0.3 seconds let the screen settle before a test adds
    // something of its own.
    void SetUp() override {
        GalleryFixture::SetUp();
        TestSupport::StartGameSceneWithoutLauncher();
        Step();
        TestSupport::CloseStartPopups();
        RunSeconds(0.3);
    }
    // Undoes SetUp in reverse: the scene ends while the base fixture is still in place.
    void TearDown() override {
        TestSupport::EndGameScene();
        GalleryFixture::TearDown();
    }

    // The panel of a popup frame.
    static Engine::UI::Image* PanelOf(Popup& popup) {
        // Needs a popup whose frame has a direct child named "Panel" carrying an Image; the chain
        // of calls does not check for a missing child.
        return popup.sceneObject()->transform()->Find("Panel")->sceneObject()->GetComponent<Engine::UI::Image>();
    }
};

TEST_F(InterfaceGalleryTest, TheBackKeysQuestionOnTheDimmedLayer) {
    // A stopped game still animates its popups.
    Engine::Time::SetTimeScale(0.0f);
    auto* quit = PopupController::Instance()->Show<QuitGamePopup>(true, Engine::Any(), false, true);
    ASSERT_NE(quit, nullptr);
    // Waited out with the time scale at zero, so the popup reaches its final size only if its
    // animation ignores that scale.
    RunSeconds(0.5);
    auto& shot = Shoot("popup-quit");
    const SDL_Rect panel = ShotRect(PanelOf(*quit));
    ASSERT_GT(panel.w, 300);
    // Sampled 20 pixels above the centre. The check needs a spot where the bare panel shows, with
    // no text or button over it.
    const SDL_Color inside = shot.PixelAt(panel.x + panel.w / 2, panel.y + panel.h / 2 - 20);
    EXPECT_TRUE(SameColor(inside, Sdl(kPanel))) << Describe(inside);
    // The living room's wall above the panel, behind the dim.
    const SDL_Color behind = shot.PixelAt(panel.x + panel.w / 2, panel.y / 2);
    // One dim turns even pure white into about 95 per channel, a sum of 285, so whatever the
    // wall's colour it stays under 330 when dimmed. A light wall left undimmed goes over the
    // limit.
    EXPECT_LT(behind.r + behind.g + behind.b, 3 * 110) << "dimmed: " << Describe(behind);
    for (const char* button : {"Panel/Body/Yes", "Panel/Body/No", "Panel/TitleBand/Title"}) {
        SCOPED_TRACE(button);
        Engine::Transform* part = quit->transform()->Find(button);
        ASSERT_NE(part, nullptr);
        // Only the left and right edges are compared with the panel, which catches a button or
        // title too wide for it.
        const SDL_Rect box = ShotRect(part->sceneObject()->GetComponent<Engine::UI::Graphic>());
        EXPECT_GE(box.x, panel.x);
        EXPECT_LE(box.x + box.w, panel.x + panel.w) << "inside its panel";
    }
    auto* question = quit->transform()->Find("Panel/Body/Question")->sceneObject()->GetComponent<Engine::UI::Text>();
    EXPECT_EQ(question->text(), "Do you want to quit the game?");
}

TEST_F(InterfaceGalleryTest, TheTopLayersPopupOverTheMainOne) {
    TopPopupController* top = TopPopupController::Instance();
    ASSERT_NE(top, nullptr);
    // The VIP screen itself comes with its own page; a framed stand-in shows the layering.
    auto* vip = PopupBuilders::PopupObject(top->sceneObject(), "Vip Popup")->AddComponent<VipPopup>();
    // Lower than the quit panel's bottom edge reaches, so a strip of that panel stays visible for
    // the check of the dim further down.
    PopupBuilders::BuildFrame(*vip, "Main/Premium", {700.0f, 420.0f});
    // Has to come before ShowVipPopUp, which is expected to hand back this very popup.
    top->Register(*vip);
    // Shown before the VIP popup and left open, so that both layers are up in the same picture.
    auto* quit = PopupController::Instance()->Show<QuitGamePopup>(true, Engine::Any(), false, true);
    ASSERT_EQ(top->ShowVipPopUp(), vip);
    RunSeconds(0.5);
    auto& shot = Shoot("popup-top-over-main");
    const SDL_Rect lower = ShotRect(PanelOf(*quit));
    const SDL_Rect upper = ShotRect(PanelOf(*vip));
    // The quit panel's bottom edge shows below the VIP panel, under the top layer's dim.
    const SDL_Color covered = shot.PixelAt(lower.x + lower.w / 2, lower.y + lower.h - 12);
    // Just one layer of dim is expected: the quit panel lies above its own layer's dim and below
    // the top layer's. The tolerance of 8 leaves room for rounding in the blend.
    EXPECT_TRUE(SameColor(covered, Sdl(Dimmed(kPanel)), 8)) << Describe(covered);
    const SDL_Color front = shot.PixelAt(upper.x + upper.w / 2, upper.y + upper.h / 2);
    EXPECT_TRUE(SameColor(front, Sdl(kPanel))) << Describe(front);
}

TEST_F(InterfaceGalleryTest, FortyCoinsInMidAir) {
    CommonUI* common = CommonUI::Current();
    ASSERT_NE(common, nullptr);
    Engine::Transform* parent = common->flyingCashParent.Get();
    // The start is given in the parent's own space, 300 units below its origin, and turned into a
    // world position for the spawner.
    const Engine::Vector3 from = parent->TransformPoint({0.0f, -300.0f, 0.0f});
    common->SpawnFlyingCash(Vesk::SecuredDouble(500.0), 40, from, 220.0f, false, false);
    // Long enough for the coins to spread and short enough that they have not all arrived; a much
    // longer wait would leave too little gold to count.
    RunSeconds(0.45);
    auto& shot = Shoot("flight-mid-air");
    int gold = 0;
    for (int y = 0; y < Gallery::kHeight; ++y) {
        // Scans the whole picture, since the coins' positions are not fixed. Anything else drawn
        // within 10 of Palette::Gold counts as well.
        for (int x = 0; x < Gallery::kWidth; ++x) gold += SameColor(shot.PixelAt(x, y), Sdl(Palette::Gold), 10) ? 1 : 0;
    }
    // For 40 coins this asks for an average of 50 gold pixels each, which allows for overlaps and
    // for shaded parts of a coin.
    EXPECT_GT(gold, 2000) << "coins scattered around the start";
}

TEST_F(InterfaceGalleryTest, TheTooltipAtTheRightEdge) {
    SimpleTooltip* tooltip = SimpleTooltip::Current();
    ASSERT_NE(tooltip, nullptr);
    auto* area = static_cast<Engine::UI::RectTransform*>(tooltip->transform());
    const Engine::Rect r = area->rect();
    // The anchor is 30 units inside the area's right edge, too close for a bubble of this length
    // to sit around it, so the tooltip has to move the bubble left. The rectangle is in local
    // units, hence TransformPoint.
    tooltip->Show("Unlock the Career tab first", area->TransformPoint({r.xMax() - 30.0f, 100.0f, 0.0f}));
    RunSeconds(0.3);
    auto& shot = Shoot("tooltip-right-edge");
    const SDL_Rect bubble = ShotRect(tooltip->textContainer.Get());
    // 20 reference units of padding are 10 pixels at half size.
    EXPECT_NEAR(bubble.x + bubble.w, Gallery::kWidth - 10, 2);
    // Being pushed in from the right must not drive the bubble off the left side.
    EXPECT_GT(bubble.x, 0);
    // Ink is what differs from the given background, here the bubble's own fill, so an empty
    // bubble would count almost nothing.
    EXPECT_GT(InkPixels(bubble, Sdl({0.12f, 0.13f, 0.18f, 1.0f})), 200) << "the text is written";
    (void)shot;
}

TEST_F(InterfaceGalleryTest, ASamplerOfTheSmallWidgets) {
    auto* canvas = MakeReferenceCanvas("Sampler", 500);
    Engine::SceneObject* board = PopupBuilders::Panel("Board", canvas->sceneObject(), {0.05f, 0.2f}, {0.95f, 0.8f},
                                                      kPanel, PopupBuilders::PanelSprite)
                                     ->sceneObject();
    const Engine::Color ink{0.15f, 0.15f, 0.18f, 1.0f};
    // Anchors grow upwards, so a higher index lies lower on the board. Bands are 0.13 high at a
    // pitch of 0.16, leaving gaps of 0.03: row 0 spans 0.82 to 0.95 and row 4 spans 0.18 to 0.31.
    // A sixth row would still fit, from 0.02 to 0.15.
    auto row = [&](int i) { return std::pair<Engine::Vector2, Engine::Vector2>{{0.06f, 0.82f - 0.16f * i}, {0.94f, 0.95f - 0.16f * i}}; };

    auto [a0, b0] = row(0);
    auto* setterText = PopupBuilders::Label("TextSetter", board, a0, b0, 48, ink, "");
    auto* setter = setterText->sceneObject()->AddComponent<TextSetter>();
    // Assigned before Set, which fills the template. N0 groups thousands and shows no decimals, so
    // 1234567 becomes 1,234,567.
    setter->replaceTemplate = "Text setter: {0:N0} gold";
    setter->Set(1234567);

    auto [a1, b1] = row(1);
    auto* bigText = PopupBuilders::Label("BigTextSetter", board, a1, b1, 48, ink, "");
    auto* big = bigText->sceneObject()->AddComponent<BigTextSetter>();
    // The # shows a decimal only when there is one: 2.5 is written as 2.5, and 2 would be written
    // as 2.
    big->format = "Big setter: x{0:0.#} speed";
    big->SetSingleData(Engine::Any(2.5));

    auto [a2, b2] = row(2);
    auto* timerText = PopupBuilders::Label("DisplayTimer", board, a2, b2, 48, ink, "");
    auto* timerSetter = timerText->sceneObject()->AddComponent<TextSetter>();
    timerSetter->replaceTemplate = "Next hour in {0}";
    auto* timer = timerText->sceneObject()->AddComponent<DisplayTimer>();
    timer->textSetter = timerSetter;
    timer->type = DisplayTimer::Type::NextHour;
    // Comes after textSetter and type are assigned, as the timer writes its text through that
    // setter and needs to know which moment it counts to.
    timer->Refresh();

    auto [a3, b3] = row(3);
    Engine::UI::Button* pressed = PopupBuilders::TextButton("Ripple", board, {0.1f, a3.y}, {0.45f, b3.y}, Palette::Career, "Common/OK");
    auto* ripple = pressed->sceneObject()->AddComponent<RippleButton>();
    Engine::UI::PointerEventData press;
    // There is no matching pointer-up, so the button is still held when the picture is taken and
    // its scale can be checked.
    ripple->OnPointerDown(press);
    Engine::UI::Button* toggle = PopupBuilders::TextButton("Toggle", board, {0.55f, a3.y}, {0.9f, b3.y}, Palette::Health, "Common/Yes");
    auto* sprite = toggle->sceneObject()->AddComponent<ToggleSprite>();
    sprite->image = toggle->sceneObject()->GetComponent<Engine::UI::Image>();
    sprite->spriteOn = PopupBuilders::ButtonSprite;
    sprite->spriteOff = PopupBuilders::PanelSprite;
    // The image and both sprites must be in place first, because this call puts the chosen sprite
    // on the image.
    sprite->UpdateSprite(true);

    auto [a4, b4] = row(4);
    auto* star = PopupBuilders::Panel("Rotator", board, {0.45f, a4.y}, {0.55f, b4.y}, Palette::Gold);
    auto* rotator = star->sceneObject()->AddComponent<Rotator>();
    rotator->rotary = {0.0f, 0.0f, 1.0f};
    rotator->speed = 1.0f;
    // Gives the held button time to grow and the rotator time to turn; both are checked after the
    // picture.
    RunSeconds(0.2);

    auto& shot = Shoot("widget-sampler");
    EXPECT_EQ(setterText->text(), "Text setter: 1,234,567 gold");
    EXPECT_EQ(bigText->text(), "Big setter: x2.5 speed");
    EXPECT_GT(ripple->ScaleFactor(), 1.0f) << "drawn pressed";
    EXPECT_NE(star->transform()->localRotation(), Engine::Quaternion::identity());
    // The timer's text depends on the clock, so it is checked for ink alone and not for its
    // wording.
    for (Engine::UI::Text* text : {setterText, bigText, timerText}) {
        EXPECT_GT(InkPixels(ShotRect(text), Sdl(kPanel)), 100) << text->text();
    }
    (void)shot;
}

TEST_F(InterfaceGalleryTest, TheFocusOverlayLeavesOnlyTheShopOpenerUncovered) {
    auto* canvas = MakeReferenceCanvas("Focus", 400);
    Engine::SceneObject* overlay = PopupBuilders::Element("Overlay", canvas->sceneObject(), {0, 0}, {1, 1});
    auto* forcer = overlay->AddComponent<UIForcer>();
    forcer->Reset();
    // Reset comes before this loop because the four blockers are dereferenced here without a
    // check.
    for (Engine::UI::RectTransform* part : {forcer->blockerTop.Get(), forcer->blockerLeft.Get(), forcer->blockerRight.Get(),
                                            forcer->blockerBottom.Get()}) {
        // Translucent, so that the picture shows what each covers: the corners, under two, darker.
        part->sceneObject()->AddComponent<Engine::UI::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.7f});
    }
    auto* opener = Engine::Object::FindObjectOfType<ShopOpenerButton>();
    ASSERT_NE(opener, nullptr);
    auto* target = dynamic_cast<Engine::UI::RectTransform*>(opener->transform());
    ASSERT_NE(target, nullptr);
    forcer->Show(target);
    // The step lets the blockers take their places around the target before the picture.
    Step();
    auto& shot = Shoot("focus-overlay");
    const SDL_Rect box = ShotRect(opener->sceneObject()->GetComponent<Engine::UI::Graphic>());
    ASSERT_GT(box.w, 20);
    // Three probes at the opener's edges: 4 pixels inside its left side, 30 below its bottom and
    // 10 to its left. They sit close to the border so that a blocker misplaced by a small amount
    // is noticed.
    const SDL_Color inside = shot.PixelAt(box.x + 4, box.y + box.h / 2);
    const SDL_Color outside = shot.PixelAt(box.x + box.w / 2, box.y + box.h + 30);
    const SDL_Color beside = shot.PixelAt(box.x - 10, box.y + box.h / 2);
    // Black at 0.7 leaves 0.3 of what is beneath, so even white under one blocker sums to about
    // 230. A covered pixel therefore cannot reach 300, and the 260 limit below holds for any
    // colour behind it.
    EXPECT_GT(inside.r + inside.g + inside.b, 300) << "the opener shows as it is: " << Describe(inside);
    // Covered: dimmed well below the light walls and panels of the screen.
    EXPECT_LT(outside.r + outside.g + outside.b, 260) << "below it is covered: " << Describe(outside);
    EXPECT_LT(beside.r + beside.g + beside.b, 260) << "beside it is covered: " << Describe(beside);
}

}  // namespace
