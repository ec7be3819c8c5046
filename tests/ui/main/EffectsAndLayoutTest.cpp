/*
 * Drives three sets of main-screen pieces through simulated frames: coins flying to the gold
 * counter, the tooltip bubble, and layout that depends on the device. A coin flight adds its
 * amount to the world's FlyingGold when it is spawned and takes it off when the first coin lands
 * or the flight is cut short, and the displayed gold is lower by that amount meanwhile. The
 * tooltip is placed inside the screen, pops in, waits and shrinks, with a touch shortening the
 * wait. The padding tests configure a component while its object is inactive, then activate it so
 * that it works from the original layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/scene/DummyBehaviour.h"
#include "platform/core/Screen.h"
#include "platform/native/NativePlugin.h"
#include "platform/input/Touch.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/economy/world/WorldFixture.h"
#include "tests/support/UIFixture.h"
#include "ui/main/CommonUI.h"
#include "ui/main/DeviceLayout.h"
#include "economy/items/PowerUpView.h"
#include "economy/items/UpgradableView.h"
#include "ui/main/SimpleTooltip.h"
#include "ui/widgets/TextSetter.h"

namespace {

using Engine::LogLevel;

// ---- flights of coins --------------------------------------------------------------------------

class FlightTest : public WorldTests::WorldFixture {
protected:
    // The world file is registered before the universe is made, and the world can be fetched only
    // after Boot. The effects object gets its two parents, one under the popups and one over them,
    // before any flight is spawned.
    void SetUp() override {
        WorldFixture::SetUp();
        AddWorld("man.dat");
        MakeUniverse();
        Boot();
        world = Universe::Instance()->World();
        ASSERT_NE(world, nullptr);
        gold = world->Gold().Value();
        Engine::SceneObject* root = MakeObject("CommonUI");
        below = MakeObject("Below", root);
        above = MakeObject("Above", root);
        Engine::SceneObject* coin = MakeTemplate("Coin");
        common = root->AddComponent<CommonUI>();
        common->flyingCashParent = below->transform();
        common->flyingCashParentPopup = above->transform();
        common->flyingCashPrefab = coin;
        // The marker that stands for the gold counter on screen, found by its text key. There is
        // none for gems, which lets a test check the fallback position.
        Tolvane::DummyBehaviour::Create("Gold Counter", "cashText")->transform()->SetPosition({5.0f, 8.0f, 3.0f});
        // Counts changes of the flying amount, not coins, so a flight of any size should add two:
        // one rise and one fall.
        world->FlyingGold().OnValueChanged.Add(this, "count", [this] { ++counterChanges; });
        Step();
    }

    double Flying() const { return world->FlyingGold().value().Value(); }
    // Counts all children, so a burst effect is included wherever flyingCashFX is set.
    int CoinsUnder(Engine::SceneObject* parent) const { return parent->transform()->childCount(); }

    Vesk::World* world = nullptr;
    Engine::SceneObject* below = nullptr;
    Engine::SceneObject* above = nullptr;
    CommonUI* common = nullptr;
    int counterChanges = 0;
    double gold = 0.0;
};

// The flight carries 50 more than the world holds, so a plain subtraction would show -50. The
// counter must rise once for all forty coins, fall once on the first arrival and never show less
// than 0.
TEST_F(FlightTest, FortyCoinsLiftTheCounterOnceAndTheFirstArrivalLowersItOnce) {
    // More in the air than the world holds.
    const double amount = gold + 50.0;
    // The last argument sends the coins over the popups, and the one before it would hold the
    // flight until it is played. The amount belongs to the whole flight and is not multiplied by
    // the 40 coins.
    Engine::Tween::Sequence flight = common->SpawnFlyingCash(Vesk::SecuredDouble(amount), 40, {0.0f, 0.0f, 0.0f}, 1.0f, false, true);
    EXPECT_DOUBLE_EQ(Flying(), amount);
    EXPECT_EQ(counterChanges, 1);
    EXPECT_EQ(CoinsUnder(above), 40) << "over the popups";
    EXPECT_EQ(CoinsUnder(below), 0);
    EXPECT_DOUBLE_EQ(world->DisplayGold().Value(), 0.0) << "the gold minus more in the air shows 0, not below";
    double lowest = 1e9;
    bool landed = false;
    // Steps frame by frame to catch the one in which the amount drops back to 0, while noting the
    // lowest gold shown on the way. The limit of 120 frames keeps a flight that never lands from
    // hanging the test.
    for (int frame = 0; frame < 120 && !landed; ++frame) {
        Step();
        lowest = std::min(lowest, world->DisplayGold().Value());
        landed = Flying() == 0.0;
    }
    ASSERT_TRUE(landed);
    EXPECT_GE(lowest, 0.0);
    EXPECT_EQ(counterChanges, 2) << "one rise, one fall";
    EXPECT_GT(CoinsUnder(above), 0) << "the other coins are still on their way";
    // Long enough for the remaining coins to arrive. Their landings must not change the counter
    // again.
    RunSeconds(1.5);
    EXPECT_EQ(CoinsUnder(above), 0) << "every coin is destroyed on arrival";
    EXPECT_EQ(counterChanges, 2);
    EXPECT_DOUBLE_EQ(world->DisplayGold().Value(), gold);
}

TEST_F(FlightTest, APopupShownWhileCoinsFlyAboveThePopupsTakesThemUnderIt) {
    Engine::SceneObject* burst = MakeTemplate("Burst");
    common->flyingCashFX = burst;
    // A closed reward's coins, in the air over the popups.
    Engine::Tween::Sequence flight = common->SpawnFlyingCash(Vesk::SecuredDouble(10.0), 6, {}, 1.0f, false, true);
    // Lets the coins leave their start, so that a position reset on the move to the other parent
    // would show.
    RunSeconds(0.3);
    ASSERT_EQ(CoinsUnder(above), 7) << "six coins and the burst";
    std::vector<Engine::Vector3> where;
    // Local positions are compared, so each coin must sit at the same offset under the new parent
    // as under the old one. The loop stops at six, since the seventh child is the burst.
    for (int i = 0; i < 6; ++i) where.push_back(above->transform()->GetChild(i)->localPosition());
    common->LowerFlights();
    EXPECT_EQ(CoinsUnder(above), 0) << "nothing of it flies over the next popup";
    ASSERT_EQ(CoinsUnder(below), 7);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(below->transform()->GetChild(i)->localPosition(), where[static_cast<std::size_t>(i)]) << "from where it was";
    RunSeconds(1.5);
    EXPECT_DOUBLE_EQ(Flying(), 0.0) << "the coins still land";

    // A held flight spawned over the popups and played after the next popup came: its burst and
    // coins are all under that popup.
    Engine::Tween::Sequence held = common->SpawnFlyingCash(Vesk::SecuredDouble(5.0), 3, {}, 1.0f, true, true);
    // A frame passes before the lowering, so the held flight no longer counts as spawned in the
    // frame the popup appears.
    Step();
    common->LowerFlights();
    // Playing comes after the lowering on purpose: whatever appears only now, such as the burst,
    // must also go to the lower parent. Three coins and the burst make four.
    held.Play();
    Step();
    EXPECT_EQ(CoinsUnder(above), 0);
    EXPECT_EQ(CoinsUnder(below), 4);
    RunSeconds(1.5);
    EXPECT_DOUBLE_EQ(Flying(), 0.0);

    // A flight spawned on the frame a popup begins to show is that popup's own: it stays over it.
    common->SpawnFlyingCash(Vesk::SecuredDouble(5.0), 3, {}, 1.0f, false, true);
    // Called in the same frame as the spawn, with no Step between. That is how a popup's own coins
    // are told from those already in the air.
    common->LowerFlights();
    RunSeconds(0.2);
    EXPECT_EQ(CoinsUnder(above), 4);
    EXPECT_EQ(CoinsUnder(below), 0);
    // Later popups take it under them too, and flights under the popups stay where they are.
    common->SpawnFlyingCash(Vesk::SecuredDouble(5.0), 2, {}, 1.0f, false, false);
    // This Step ends the spawn frame of both flights, so the next lowering applies to the first
    // one too. Its three coins and burst join the two coins and burst already below, seven in all.
    Step();
    common->LowerFlights();
    EXPECT_EQ(CoinsUnder(above), 0);
    EXPECT_EQ(CoinsUnder(below), 4 + 3) << "the lowered flight and the other with its burst";
    RunSeconds(1.5);
    EXPECT_DOUBLE_EQ(Flying(), 0.0);
}

// A held flight reserves its money at the spawn, so the counter already leaves out what is still
// to come, although no coin can be seen.
TEST_F(FlightTest, AHeldFlightCountsAtOnceButShowsNothingUntilPlayed) {
    Engine::Tween::Sequence flight = common->SpawnFlyingCash(Vesk::SecuredDouble(10.0), 5, {}, 1.0f, true, false);
    EXPECT_DOUBLE_EQ(Flying(), 10.0);
    // Longer than a whole flight takes, so coins that moved without Play would have landed and
    // been destroyed by now.
    RunSeconds(2.0);
    EXPECT_EQ(CoinsUnder(below), 5);
    // The coins exist from the start but stay inactive. No burst is set in this test, so the
    // children are the five coins alone.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(below->transform()->GetChild(i)->sceneObject()->activeSelf());
    EXPECT_DOUBLE_EQ(Flying(), 10.0);
    flight.Play();
    Step();
    EXPECT_TRUE(below->transform()->GetChild(0)->sceneObject()->activeSelf());
    RunSeconds(1.5);
    EXPECT_DOUBLE_EQ(Flying(), 0.0);
    EXPECT_EQ(CoinsUnder(below), 0);
}

// The flying amount is normally lowered by the first arrival. If the flight ends before that, by a
// kill or by the loss of its owner, the amount must still come off, or the shown gold would stay
// short.
TEST_F(FlightTest, AKilledOrOrphanedFlightGivesTheMoneyBackAndLeavesNoCoin) {
    Engine::Tween::Sequence flight = common->SpawnFlyingCash(Vesk::SecuredDouble(10.0), 8, {}, 1.0f, false, false);
    RunSeconds(0.2);
    // The money is back at once, before any frame; the coins are looked for one frame later.
    flight.Kill();
    EXPECT_DOUBLE_EQ(Flying(), 0.0);
    Step();
    EXPECT_EQ(CoinsUnder(below), 0);

    common->SpawnFlyingCash(Vesk::SecuredDouble(7.0), 8, {}, 1.0f, false, false);
    RunSeconds(0.2);
    // Destroys the effects component in mid-flight, so nothing is left to land the coins. The
    // world outlives it and must not keep the 7 gold in the air.
    Engine::Object::DestroyImmediate(common->sceneObject());
    Step();
    EXPECT_DOUBLE_EQ(Flying(), 0.0) << "the header does not stay short when the effects go";
}

// With no coin there is no first arrival to take the amount off again, so a count of 0 or below
// must not raise it in the first place.
TEST_F(FlightTest, AFlightOfNoCoinsChangesNothing) {
    common->SpawnFlyingCash(Vesk::SecuredDouble(10.0), 0, {}, 1.0f, false, false);
    common->SpawnFlyingCash(Vesk::SecuredDouble(10.0), -3, {}, 1.0f, false, false);
    RunSeconds(2.0);
    EXPECT_EQ(counterChanges, 0);
    EXPECT_DOUBLE_EQ(Flying(), 0.0);
}

TEST_F(FlightTest, TheCountersPositionsComeFromTheirMarkersOrTheEffectsObject) {
    EXPECT_EQ(common->CashTextPosition(), Engine::Vector3(5.0f, 8.0f, 3.0f));
    // The move shows that the fallback reads the object's position at the time of the call, while
    // the gold position came from its marker.
    common->transform()->SetPosition({1.0f, 2.0f, 0.0f});
    EXPECT_EQ(common->GemTextPosition(), Engine::Vector3(1.0f, 2.0f, 0.0f)) << "no gem counter";
}

// ---- tooltip ----------------------------------------------------------------------------------

class TooltipTest : public TestSupport::UIFixture {
protected:
    // The tooltip's area fills the canvas and is inactive while the parts are wired, so the
    // component first wakes with its root, bubble, arrow and text in place. It then registers as
    // the scene's current tooltip and hides its root.
    void SetUp() override {
        UIFixture::SetUp();
        auto* canvas = MakeCanvas("Main", 0, {1080.0f, 1920.0f});
        Engine::UI::RectTransform* area = MakeRect("Tooltip", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
        Engine::UI::RectTransform* root = MakeRect("Root", area, {0, 0});
        bubble = MakeRect("Bubble", root, {100, 120}, {0, 90});
        arrow = MakeRect("Arrow", root, {40, 40}, {0, 20});
        auto* label = MakeRect("Text", bubble, {0, 0}, {0, 0}, {0, 0}, {1, 1})->sceneObject()->AddComponent<Engine::UI::Text>();
        label->SetFontSize(40);
        auto* setter = label->sceneObject()->AddComponent<TextSetter>();
        setter->replaceTemplate = "{0}";
        area->sceneObject()->SetActive(false);
        tooltip = area->sceneObject()->AddComponent<SimpleTooltip>();
        tooltip->positionRoot = root;
        tooltip->textContainer = bubble;
        tooltip->pointer = arrow;
        tooltip->textSet = setter;
        area->sceneObject()->SetActive(true);
        ASSERT_EQ(SimpleTooltip::Current(), tooltip);
        EXPECT_FALSE(root->sceneObject()->activeSelf()) << "hidden once it is the scene's tooltip";
        Step();
    }

    // Horizontal extent of a rectangle in the tooltip's own units.
    std::pair<float, float> Extent(Engine::UI::RectTransform* rect) {
        // Takes the smallest and largest x over the four corners, after turning them from world
        // into tooltip units. Bubble and arrow have different parents, and this makes their edges
        // comparable with the screen limits.
        float low = 1e30f, high = -1e30f;
        for (const Engine::Vector3& corner : rect->GetWorldCorners()) {
            const float x = tooltip->transform()->InverseTransformPoint(corner).x;
            low = std::min(low, x);
            high = std::max(high, x);
        }
        return {low, high};
    }
    // Turns a fraction of the width into a world point: 0 is the left edge of the tooltip's area,
    // 1 the right edge. Show expects world positions.
    Engine::Vector3 AtScreenX(float fraction) {
        auto* own = static_cast<Engine::UI::RectTransform*>(tooltip->transform());
        const Engine::Rect r = own->rect();
        return tooltip->transform()->TransformPoint({r.xMin() + fraction * r.width, 0.0f, 0.0f});
    }

    SimpleTooltip* tooltip = nullptr;
    Engine::UI::RectTransform* bubble = nullptr;
    Engine::UI::RectTransform* arrow = nullptr;
};

// Aims almost at the right edge, then at the left one. A bubble centred on either point would
// stick out, so it has to shift inwards; the arrow follows the point only as far as its own
// padding from the bubble's limit allows.
TEST_F(TooltipTest, AtEitherEdgeTheBubbleStaysInsideAndTheArrowKeepsItsPadding) {
    const std::string text = "Reach level 25 of the gym first";
    auto* own = static_cast<Engine::UI::RectTransform*>(tooltip->transform());
    const float left = own->rect().xMin() + tooltip->screenPadding;
    const float right = own->rect().xMax() - tooltip->screenPadding;

    tooltip->Show(text, AtScreenX(0.99f));
    // World corners include the scale, so during the pop-in the bubble would measure too narrow.
    RunSeconds(0.3);  // measured once popped in
    EXPECT_NEAR(Extent(bubble).second, right, 0.01f) << "moved left to end screenPadding inside";
    EXPECT_LE(Extent(arrow).second, right - tooltip->pointerPadding + 0.01f);
    EXPECT_GT(bubble->sizeDelta().x, 2.0f * tooltip->textPadding) << "sized to the text";

    tooltip->Show(text, AtScreenX(0.01f));
    RunSeconds(0.3);
    EXPECT_NEAR(Extent(bubble).first, left, 0.01f);
    EXPECT_GE(Extent(arrow).first, left + tooltip->pointerPadding - 0.01f);

    // A text far wider than the screen reaches the upper limit. sizeDelta does not depend on the
    // scale, so no wait is needed before reading it.
    tooltip->Show(std::string(400, 'w'), AtScreenX(0.5f));
    EXPECT_FLOAT_EQ(bubble->sizeDelta().x, tooltip->maxWidth()) << "never wider than the screen less its padding";
}

// The tooltip has a limited life, and a touch cuts what is left of it to a quarter. Halfway
// through, about one second is left, which becomes about 0.25.
TEST_F(TooltipTest, APressMakesTheRestOfTheWaitFourTimesShorter) {
    Engine::Transform* root = tooltip->positionRoot.Get();
    tooltip->Show("hint", AtScreenX(0.5f));
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(root->localScale().x, 1.0f) << "popped in";
    // Press and release are separated by a frame, so the press is seen as a touch of its own.
    Engine::Input::Touch::InjectFinger(0, {500.0f, 500.0f}, true);
    Step();
    Engine::Input::Touch::InjectFinger(0, {500.0f, 500.0f}, false);
    // Past the shortened wait but well before the full one, so a changed scale here can only mean
    // that the touch took effect.
    RunSeconds(0.35);
    EXPECT_NE(root->localScale().x, 1.0f) << "the second left became a quarter: the shrink has begun";
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(root->localScale().x, 0.0f);
    EXPECT_TRUE(root->sceneObject()->activeSelf()) << "it stays active at scale 0";

    tooltip->Show("again", AtScreenX(0.5f));
    // Had the shortened wait carried over, the tooltip would have shrunk well before 1.5 seconds.
    // Full scale shows that Show starts the timing afresh.
    RunSeconds(1.5);
    EXPECT_FLOAT_EQ(root->localScale().x, 1.0f) << "a new show waits its whole life again";
    // Hide differs from running out of time: it deactivates the root at once, while the timed end
    // leaves it active at scale 0.
    tooltip->Hide();
    EXPECT_FALSE(root->sceneObject()->activeSelf());
}

// ---- device-dependent layout -----------------------------------------------------------------

class PadinatorTest : public TestSupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        canvas = MakeCanvas("Main");
    }

    // The pads replace the default ones while the object is inactive, so the padding made on its
    // activation uses the given pads.
    Padinator* PadOn(Engine::UI::RectTransform* rect, std::vector<Padinator::Pad> pads) {
        rect->sceneObject()->SetActive(false);
        auto* padinator = rect->sceneObject()->AddComponent<Padinator>();
        padinator->pads = std::move(pads);
        rect->sceneObject()->SetActive(true);
        return padinator;
    }

    Engine::UI::Canvas* canvas = nullptr;
};

// The default pad carries a bottom of 85 but depends on the iPhoneX condition, which is false
// here, so activating the bar leaves it at -500.
TEST_F(PadinatorTest, TheDefaultPadMovesNothingInThisBuild) {
    Engine::UI::RectTransform* bar = MakeRect("Bar", canvas, {400, 100}, {0, -500});
    bar->sceneObject()->SetActive(false);
    auto* padinator = bar->sceneObject()->AddComponent<Padinator>();
    ASSERT_EQ(padinator->pads.size(), 1u);
    EXPECT_FLOAT_EQ(padinator->pads[0].bottom, 85.0f);
    EXPECT_EQ(padinator->pads[0].ToString(), "Is iPhoneX");
    bar->sceneObject()->SetActive(true);
    EXPECT_EQ(bar->anchoredPosition(), Engine::Vector2(0.0f, -500.0f));
}

TEST_F(PadinatorTest, HahaNamesTheObjectOfEveryDataProviderOneALine) {
    // Two different view types that provide data, on objects with distinct names, so the search
    // must go by what a component offers and not by one class.
    MakeRect("Header", canvas, {100, 100})->sceneObject()->AddComponent<Vesk::PowerUpView>();
    MakeRect("Opener", canvas, {100, 100})->sceneObject()->AddComponent<Vesk::UpgradableView>();
    auto* padinator = MakeRect("Bar", canvas, {100, 100})->sceneObject()->AddComponent<Padinator>();
    padinator->Haha();
    bool found = false;
    for (const auto& entry : Logs().Entries()) {
        // The message starts with six characters of prefix, which substr(6) cuts off, leaving the
        // object names. Other log entries are passed over.
        if (entry.level != Engine::LogLevel::Error || entry.message.rfind("Ha ha ", 0) != 0) continue;
        found = true;
        const std::string names = entry.message.substr(6);
        EXPECT_NE(names.find("Header"), std::string::npos) << names;
        EXPECT_NE(names.find("Opener"), std::string::npos) << names;
        EXPECT_NE(names.find('\n'), std::string::npos) << "one a line";
    }
    EXPECT_TRUE(found);
}

// One row of the padding table. A rectangle anchored to a single point is checked by its anchored
// position, a stretched one by its two offsets; the fields of the other kind are left empty and
// not read.
struct PadCase {
    const char* name;
    Engine::Vector2 anchorMin;
    Engine::Vector2 anchorMax;
    std::vector<std::string> conditions;
    Engine::Vector2 offsetMin;  // expected, from (0, 0)
    Engine::Vector2 offsetMax;  // expected, from (0, 0)
    Engine::Vector2 anchored;   // expected for a point-anchored rectangle, from (0, -500)
};

class PadCases : public PadinatorTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(PadCases, APadThatAppliesMovesOrInsetsOnceFromTheFirstLayout) {
    const PadCase& row = GetParam();
    // Equal anchors mean that the rectangle has a size and a position of its own; otherwise its
    // edges follow the parent and it starts with offsets of 0.
    const bool point = row.anchorMin == row.anchorMax;
    Engine::UI::RectTransform* rect = point ? MakeRect("Rect", canvas, {400, 100}, {0, -500}, row.anchorMin, row.anchorMax)
                                            : MakeRect("Rect", canvas, {0, 0}, {0, 0}, row.anchorMin, row.anchorMax);
    Padinator::Pad pad;
    pad.bottom = 85.0f;
    pad.top = 10.0f;
    // False means that the condition is taken as named, not negated.
    for (const std::string& name : row.conditions) pad.conditions.push_back({false, name});
    Padinator* padinator = PadOn(rect, {pad});
    // The second round comes after switching the object off and on. The result must be the same,
    // since padding starts from the layout first seen: added up, a bottom of 85 would become 170.
    for (int twice = 0; twice < 2; ++twice) {
        if (point) {
            EXPECT_EQ(rect->anchoredPosition(), row.anchored);
        } else {
            EXPECT_EQ(rect->offsetMin(), row.offsetMin);
            EXPECT_EQ(rect->offsetMax(), row.offsetMax);
        }
        rect->sceneObject()->SetActive(false);
        rect->sceneObject()->SetActive(true);
    }
    // Restore puts back the layout from before the padding, whichever way the pad had changed it.
    padinator->Restore();
    if (point) {
        EXPECT_EQ(rect->anchoredPosition(), Engine::Vector2(0.0f, -500.0f));
    } else {
        EXPECT_EQ(rect->offsetMin(), Engine::Vector2(0.0f, 0.0f));
    }
}

// With bottom 85 and top 10, a rectangle of full height is inset: its lower edge goes up 85 and
// its upper edge down 10. One that covers part of the height moves as a whole by 85 - 10 = 75, and
// so does a point, from -500 to -425. The unknown name Foldable neither blocks the pad nor counts
// as false, while iOS is known and false here.
INSTANTIATE_TEST_SUITE_P(
    Pads, PadCases,
    ::testing::Values(
        PadCase{"FullHeightIsInset", {0, 0}, {1, 1}, {"Android"}, {0, 85}, {0, -10}, {}},
        PadCase{"PartHeightMovesBothEdges", {0, 0}, {1, 0.2f}, {"Android"}, {0, 75}, {0, 75}, {}},
        PadCase{"APointMovesUp", {0.5f, 0}, {0.5f, 0}, {"Android"}, {}, {}, {0, -425}},
        PadCase{"AnUnknownConditionIsIgnored", {0, 0}, {1, 1}, {"Android", "Foldable"}, {0, 85}, {0, -10}, {}},
        PadCase{"AFalseConditionKeepsItStill", {0, 0}, {1, 1}, {"iOS"}, {0, 0}, {0, 0}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// 1080 / 2340 is about 0.4615, width over height. That counts as a long device and not as a tablet
// by aspect.
TEST_F(PadinatorTest, ALongPhoneIsLongAndNoTabletAndTheTabletAnswerIsAskedOnce) {
    Engine::Screen::SetResolution(1080, 2340);
    EXPECT_NEAR(Vesk::Device::Aspect(), 0.4615f, 1e-3f);
    EXPECT_EQ(Padinator::ConditionInfo({false, "LongDevice"}).Value(), true);
    EXPECT_EQ(Padinator::ConditionInfo({false, "AspectBasedTablet"}).Value(), false);
    // True as the first field negates the condition, in its value and in its text.
    EXPECT_EQ(Padinator::ConditionInfo({true, "AspectBasedTablet"}).Value(), true);
    EXPECT_EQ(Padinator::ConditionInfo({true, "AspectBasedTablet"}).ToString(), "Not AspectBasedTablet");
    // An unknown name has no value at all, rather than false. That lets a pad skip it, as the
    // Foldable case above relies on.
    EXPECT_EQ(Padinator::ConditionInfo({false, "Foldable"}).Value(), std::nullopt);
    EXPECT_TRUE(Vesk::Device::IsAndroid());
    EXPECT_FALSE(Vesk::Device::IsIPhone());

    // The first question goes to the platform and is logged. The second must be answered from the
    // kept result, so there is one native call and one log line, whatever the answer is.
    const bool tablet = Vesk::Device::IsTablet();
    EXPECT_EQ(Vesk::Device::IsTablet(), tablet);
    EXPECT_EQ(Engine::NativePlugin::CallsTo("com.tarnwick.vesk.utils.Utils", "isTablet").size(), 1u);
    EXPECT_EQ(Logs().Count(LogLevel::Info, "Device Detected: IsTablet ? "), 1u);
    // The resolution belongs to the shared screen, so it is put back for the tests that follow.
    Engine::Screen::SetResolution(1080, 1920);
}

TEST_F(PadinatorTest, TheHandlerRaisesItsConditionAndTheNotchMarkerHidesItself) {
    auto* handler = MakeObject("Handler")->AddComponent<DeviceHandler>();
    // Condition and listener are set before the first frame, because the handler raises its action
    // once the frame runs, and a listener added later would miss it.
    handler->condition = {false, "Android"};
    std::vector<bool> raised;
    handler->action.AddListener(handler, "seen", [&raised](bool value) { raised.push_back(value); });
    Step();
    EXPECT_EQ(raised, std::vector<bool>{true});
    Engine::SceneObject* notch = MakeObject("Notch");
    notch->AddComponent<iPhoneX>();
    // No frame is stepped before this check: the marker switches its object off as soon as it is
    // added, because this is no iPhone X.
    EXPECT_FALSE(notch->activeSelf());
}

}  // namespace
