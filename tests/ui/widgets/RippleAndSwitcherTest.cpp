/*
 * Drives two widgets through a live UI and judges them by what they change: a ripple by how often
 * its click hook runs, a switcher by the active flags, colour and fill it leaves on other
 * elements. Two small subclasses open the overridable hooks to the tests, one counting calls and
 * one returning a settable state. The switcher tests fill the binder lists while the holder is
 * inactive and then activate it, because enabling is the moment the lists are applied.
 */
#include <gtest/gtest.h>

#include "foundation/binding/BindingData.h"
#include "foundation/binding/DataConverter.h"
#include "platform/core/Object.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Image.h"
#include "tests/support/UIFixture.h"
#include "ui/widgets/RippleBase.h"
#include "ui/widgets/Switcher.h"

namespace {

class CountingRipple : public RippleBase {
public:
    int clicks = 0;

protected:
    void OnClicked() override { ++clicks; }
};

class FlagSwitcher : public Switcher {
public:
    bool state = false;
    bool State() override { return state; }
};

class WidgetsTest : public TestSupport::UIFixture {};

TEST_F(WidgetsTest, ARippleCallsItsClickHookWhileInteractableAndOnlyOnceWhenAsked) {
    auto* canvas = MakeCanvas("Main");
    auto* image = MakeElement<Engine::UI::Image>("Button", canvas, {200, 100});
    auto* ripple = image->sceneObject()->AddComponent<CountingRipple>();
    Click(image);
    Click(image);
    EXPECT_EQ(ripple->clicks, 2);
    ripple->interactable = false;
    Click(image);
    EXPECT_EQ(ripple->clicks, 2);
    ripple->interactable = true;
    // The pointer ends 300 units from the centre of an image whose half height is 50, so the
    // release falls far outside the button.
    DragFromTo(CenterOf(image), CenterOf(image) + Engine::Vector2{0, 300});
    EXPECT_EQ(ripple->clicks, 2) << "a drag is no click";

    // Set 400 units apart from the first button, so the two images do not overlap and a click
    // reaches only its own ripple.
    auto* onceImage = MakeElement<Engine::UI::Image>("Once", canvas, {200, 100}, {0, 400});
    auto* once = onceImage->sceneObject()->AddComponent<CountingRipple>();
    once->invokeOnce = true;
    Click(onceImage);
    Click(onceImage);
    EXPECT_EQ(once->clicks, 1);
}

TEST_F(WidgetsTest, ASwitcherAppliesTheLookOfItsStateWhenEnabledAndOnRequest) {
    auto* canvas = MakeCanvas("Main");
    auto* on = MakeElement<Engine::UI::Image>("On", canvas, {10, 10});
    auto* off = MakeElement<Engine::UI::Image>("Off", canvas, {10, 10});
    Engine::SceneObject* holder = MakeObject("Holder");
    // Inactive until the lists are filled; adding the switcher to an active object would enable it
    // while they are still empty.
    holder->SetActive(false);
    auto* switcher = holder->AddComponent<FlagSwitcher>();
    const Engine::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    using Binder = Switcher::Binder;
    // Both lists name both objects, so applying either one sets both active flags whatever look
    // came before.
    switcher->onStates = {Binder::Active(on->sceneObject(), true), Binder::Active(off->sceneObject(), false)};
    switcher->offStates = {Binder::Active(on->sceneObject(), false), Binder::Active(off->sceneObject(), true),
                           Binder::Colour(off, grey)};
    holder->SetActive(true);
    EXPECT_TRUE(switcher->DidInit());
    EXPECT_FALSE(on->sceneObject()->activeSelf()) << "State() false: the off look";
    EXPECT_TRUE(off->sceneObject()->activeSelf());
    EXPECT_EQ(off->color(), grey);
    // The look follows the argument here: State() still returns false.
    switcher->Switch(true);
    EXPECT_TRUE(on->sceneObject()->activeSelf());
    EXPECT_FALSE(off->sceneObject()->activeSelf());
    holder->SetActive(false);
    // State() is still false, so a bind on the next enable would hide the first image. Its staying
    // active shows that nothing was applied.
    switcher->bindOnEnable = false;
    holder->SetActive(true);
    EXPECT_TRUE(on->sceneObject()->activeSelf()) << "without bind-on-enable the look stays";
    switcher->Activate({Binder::Active(on->sceneObject(), false)});
    EXPECT_FALSE(on->sceneObject()->activeSelf()) << "Activate writes the given binders";
}

TEST_F(WidgetsTest, ASwitcherBinderConvertsItsValueAndAMisWiredOneSpoilsNoOther) {
    auto* canvas = MakeCanvas("Main");
    auto* bar = MakeElement<Engine::UI::Image>("Bar", canvas, {10, 10});
    auto* gone = MakeElement<Engine::UI::Image>("Gone", canvas, {10, 10});
    auto* label = MakeElement<Engine::UI::Image>("Label", canvas, {10, 10});
    Engine::SceneObject* holder = MakeObject("Holder");
    holder->SetActive(false);
    // A plain Switcher with only onStates filled: the expectations below hold only if its own
    // State() selects the on look.
    auto* switcher = holder->AddComponent<Switcher>();
    using Binder = Switcher::Binder;
    // A text "0.25" turned into the float the fill amount takes.
    Binder fill = Binder::Of(bar, "fillAmount", BindingData{BindingData::Kind::Text, "0.25", {}});
    fill.converter.type = DataConverter::Type::Float;
    // A text where the member takes a float: refused and logged.
    Binder wrongType = Binder::Of(bar, "fillAmount", BindingData{BindingData::Kind::Text, "half", {}});
    Binder unknown = Binder::Of(bar, "noSuchMember", BindingData{BindingData::Kind::Bool, "1", {}});
    Binder destroyed = Binder::Active(gone->sceneObject(), false);
    Binder hidden = Binder::Active(label->sceneObject(), false);
    // The three binders that cannot be applied come first, so the last two are written only if the
    // switcher carries on after a failure.
    switcher->onStates = {wrongType, unknown, destroyed, fill, hidden};
    // Destroyed after its binder was made and before the list is applied, so the binder meets a
    // target that no longer exists.
    Engine::Object::DestroyImmediate(gone->sceneObject());
    holder->SetActive(true);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
    EXPECT_FALSE(label->sceneObject()->activeSelf()) << "written after the failures";
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "Holder: fillAmount"));
}

}  // namespace
