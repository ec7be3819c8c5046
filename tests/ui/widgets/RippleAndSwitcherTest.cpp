#include <gtest/gtest.h>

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
    DragFromTo(CenterOf(image), CenterOf(image) + Engine::Vector2{0, 300});
    EXPECT_EQ(ripple->clicks, 2) << "a drag is no click";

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
    holder->SetActive(false);
    auto* switcher = holder->AddComponent<FlagSwitcher>();
    const Engine::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    switcher->onBinders = {{on->sceneObject(), true, nullptr, std::nullopt}, {off->sceneObject(), false, nullptr, std::nullopt}};
    switcher->offBinders = {{on->sceneObject(), false, nullptr, std::nullopt},
                            {off->sceneObject(), true, off, grey}};
    holder->SetActive(true);
    EXPECT_FALSE(on->sceneObject()->activeSelf());
    EXPECT_TRUE(off->sceneObject()->activeSelf());
    EXPECT_EQ(off->color(), grey);
    switcher->Switch(true);
    EXPECT_TRUE(on->sceneObject()->activeSelf());
    EXPECT_FALSE(off->sceneObject()->activeSelf());
    holder->SetActive(false);
    switcher->bindOnEnable = false;
    holder->SetActive(true);
    EXPECT_TRUE(on->sceneObject()->activeSelf()) << "without bind-on-enable the look stays";
}

}  // namespace
