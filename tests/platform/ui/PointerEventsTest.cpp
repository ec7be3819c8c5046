/*
 * Drives synthetic pointer input at elements on one canvas and checks which handlers, click
 * counters, tints and queries respond. Input comes from the fixture's helpers or is injected
 * straight into the event system, where it waits for a frame to run. Recorder turns events into
 * text so that their order can be compared, while button listeners count clicks in locals of the
 * test. Steps within a test build on each other, so later totals include earlier clicks.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "tests/support/UIFixture.h"

namespace {

using Engine::Vector2;
using Engine::UI::Button;
using Engine::UI::EventSystem;
using Engine::UI::PointerEventData;

// Records every pointer event it gets, by name.
class Recorder : public Engine::Behaviour,
                 public Engine::UI::IPointerEnterHandler,
                 public Engine::UI::IPointerExitHandler,
                 public Engine::UI::IPointerDownHandler,
                 public Engine::UI::IPointerUpHandler,
                 public Engine::UI::IPointerClickHandler {
public:
    // Not owned, and dereferenced without a null check, so it must be set before the first pointer
    // event and the vector must outlive the last one.
    std::vector<std::string>* log = nullptr;
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }

private:
    void Add(const std::string& what) { log->push_back(name() + ":" + what); }
};

// Throws out of the click callback, to show what the event dispatch does with an exception from a
// handler.
class Thrower : public Engine::Behaviour, public Engine::UI::IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { throw std::runtime_error("boom"); }
};

class PointerEventsTest : public TestSupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        canvas = MakeCanvas("Canvas");
    }
    // The listener holds the counter by reference, so the caller's variable must still exist at
    // the last click on the button.
    Button* CountingButton(const std::string& name, Vector2 size, Vector2 position, int& counter) {
        Button* button = MakeButton(name, canvas, size, position);
        button->onClick.AddListener(this, "count", [&counter] { ++counter; });
        return button;
    }
    Engine::UI::Canvas* canvas = nullptr;
};

TEST_F(PointerEventsTest, ClickNeedsDownAndUpOnTheSameElement) {
    int okClicks = 0;
    int cancelClicks = 0;
    Button* ok = CountingButton("Ok", {200, 100}, {-200, 0}, okClicks);
    Button* cancel = CountingButton("Cancel", {200, 100}, {200, 0}, cancelClicks);
    Click(ok);
    EXPECT_EQ(okClicks, 1);
    // The sum stays at 1: the earlier click on Ok counts, and the press that crosses to Cancel
    // adds nothing to either counter.
    PressAt(CenterOf(ok));
    ReleaseAt(CenterOf(cancel));
    EXPECT_EQ(okClicks + cancelClicks, 1) << "down on one, up on another: no click";
    // Press and release within one frame still clicks.
    EventSystem::InjectPointerDown(CenterOf(cancel));
    // Down and up are both queued before the single frame below, so one update has to handle the
    // pair.
    EventSystem::InjectPointerUp(CenterOf(cancel));
    Frame();
    EXPECT_EQ(cancelClicks, 1);
    // Not interactable, directly or through a canvas group: no click.
    ok->SetInteractable(false);
    Click(ok);
    // The button itself is enabled again first, so that the refusal of the next click can come
    // from the group alone.
    ok->SetInteractable(true);
    ok->sceneObject()->AddComponent<Engine::UI::CanvasGroup>()->SetInteractable(false);
    Click(ok);
    EXPECT_EQ(okClicks, 1);
}

TEST_F(PointerEventsTest, EnterExitDownUpClickArriveInOrderOnTheHitAndItsParents) {
    std::vector<std::string> log;
    auto* panel = MakeElement<Recorder>("Panel", canvas, {400, 400});
    panel->log = &log;
    auto* icon = MakeRect("Icon", panel, {100, 100})->sceneObject();
    icon->AddComponent<Engine::UI::Image>();
    icon->AddComponent<Recorder>()->log = &log;
    panel->sceneObject()->AddComponent<Engine::UI::Image>();
    // The point lies 150 from the panel's centre on both axes: inside the panel, whose half size
    // is 200, but outside the icon, whose half size is 50. So the panel is entered alone first.
    MoveTo(CenterOf(panel) + Vector2(150, 150));
    MoveTo(CenterOf(panel));
    ClickAt(CenterOf(panel));
    MoveTo({5, 5});
    // Enter and exit reach the parent as well, and moving on to the icon does not exit the panel,
    // because the icon is its child. Down, up and click stop at the icon although the panel has
    // handlers for them too. On leaving, the child exits before its parent.
    EXPECT_EQ(log, (std::vector<std::string>{"Panel:enter", "Icon:enter", "Icon:down", "Icon:up", "Icon:click",
                                             "Icon:exit", "Panel:exit"}));
}

TEST_F(PointerEventsTest, ADragInsideAScrollViewCancelsTheClickAndScrolls) {
    auto* scroll = MakeScrollView("List", canvas, {400, 400}, 1200);
    int clicks = 0;
    Button* row = MakeButton("Row", scroll->content(), {300, 100}, {0, -100});
    row->onClick.AddListener(this, "count", [&clicks] { ++clicks; });
    auto* rowRect = static_cast<Engine::UI::RectTransform*>(row->transform());
    // Anchoring to the top centre makes the position count from the content's top edge. At -300
    // the row lies within the 400 high viewport, where the pointer can hit it.
    rowRect->SetAnchorMin({0.5f, 1.0f});
    rowRect->SetAnchorMax({0.5f, 1.0f});
    rowRect->SetAnchoredPosition({0, -300});
    Frame();
    // Stops the test if nothing is hit at the row, since the click counts below would then say
    // nothing about dragging.
    ASSERT_TRUE(EventSystem::Raycast(CenterOf(row)).isValid()) << DumpUI();
    const float startY = scroll->content()->anchoredPosition().y;

    // A small wobble below the threshold is still a click.
    DragFromTo(CenterOf(row), CenterOf(row) + Vector2(0, 5), 2);
    EXPECT_EQ(clicks, 1);
    // A drag over the threshold goes to the scroll view: no click, the content follows.
    DragFromTo(CenterOf(row), CenterOf(row) + Vector2(0, 150), 5);
    EXPECT_EQ(clicks, 1);
    // The tolerance is wide because the content need not follow the pointer for the full 150
    // units.
    EXPECT_NEAR(scroll->content()->anchoredPosition().y - startY, 150.0f, 30.0f);
    // The threshold scales with the screen density.
    scroll->StopMovement();
    Frame();
    // The glide was stopped and a frame run first, so the row holds still while its centre is
    // taken. It moved up by about 150 with the content and now lies about 150 below the viewport's
    // top, still in reach.
    EventSystem::SetScreenDensityScale(3.0f);
    EXPECT_FLOAT_EQ(EventSystem::dragThresholdPixels(), 30.0f);
    DragFromTo(CenterOf(row), CenterOf(row) + Vector2(0, 20), 2);
    EXPECT_EQ(clicks, 2) << "20 px is under the 30 px threshold of a dense screen";
}

TEST_F(PointerEventsTest, AThrowingHandlerEndsOnlyItselfAndAnElementMayDestroyItselfInItsClick) {
    int clicks = 0;
    Button* button = CountingButton("Close", {200, 100}, {0, 0}, clicks);
    // The button's counter and the thrower sit on the same object and both get the click. The
    // count must still rise, and the exception must end up in the log instead of reaching the
    // test.
    button->sceneObject()->AddComponent<Thrower>();
    Click(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "boom"));

    // A popup that closes itself: the handler destroys its own object at once; later handlers
    // on it are skipped and the frame goes on.
    std::vector<std::string> log;
    Button* closer = MakeButton("Popup", canvas, {200, 100}, {0, 300});
    // The pointer is captured by value and dangles once the click has run, so nothing below may
    // use it again.
    closer->onClick.AddListener(this, "close", [closer] { Engine::Object::DestroyImmediate(closer->sceneObject()); });
    closer->sceneObject()->AddComponent<Recorder>()->log = &log;
    Click(closer);
    // The recorder may have logged enter, down or up before the object went away. What must not
    // come last is the click, which follows the button's own handler.
    EXPECT_TRUE(log.empty() || log.back() != "Popup:click") << ::testing::PrintToString(log);
    Frame();
    Click(button);
    EXPECT_EQ(clicks, 2) << "the event system goes on";

    // Destroyed at the end of the frame: nothing more reaches it in the meantime.
    Button* later = CountingButton("Later", {200, 100}, {0, -300}, clicks);
    // The counting listener was added first and the object survives until the frame ends. Two
    // whole clicks are queued for that frame: the first takes the shared counter from 2 to 3, and
    // a second one getting through would make it 4.
    later->onClick.AddListener(this, "destroy", [later] { Engine::Object::Destroy(later->sceneObject()); });
    EventSystem::InjectPointerDown(CenterOf(later));
    EventSystem::InjectPointerUp(CenterOf(later));
    EventSystem::InjectPointerDown(CenterOf(later));
    EventSystem::InjectPointerUp(CenterOf(later));
    Frame();
    EXPECT_EQ(clicks, 3);
}

TEST_F(PointerEventsTest, QueriesTellWhetherThePointerIsOverTheInterface) {
    Button* button = MakeButton("Button", canvas, {200, 200});
    const Vector2 onButton = CenterOf(button);
    const Vector2 empty{10, 10};
    // The helper has run a frame by the time it returns, so the queries below describe the frame
    // of the press. The move that follows runs another, which ends the "this frame" answer but not
    // the held state.
    PressAt(onButton);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    EXPECT_TRUE(EventSystem::PointerWentDownThisFrame());
    EXPECT_TRUE(EventSystem::PrimaryPointerHeld());
    EXPECT_TRUE(EventSystem::PointerStartedOverUI());
    MoveTo(empty);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    EXPECT_FALSE(EventSystem::PointerWentDownThisFrame());
    EXPECT_TRUE(EventSystem::PointerStartedOverUI()) << "it started over the interface";
    ReleaseAt(empty);
    EXPECT_TRUE(EventSystem::PointerWentUpThisFrame());
    EXPECT_FALSE(EventSystem::PrimaryPointerHeld());
    // Where the press started is remembered only while the pointer is held. The release clears it,
    // and a new press on empty space does not set it again.
    EXPECT_FALSE(EventSystem::PointerStartedOverUI());
    PressAt(empty);
    EXPECT_FALSE(EventSystem::PointerStartedOverUI());
    ReleaseAt(empty);

    EXPECT_FALSE(EventSystem::BackKeyDown());
    EventSystem::InjectBackKey();
    // The injected key becomes visible with the next frame and is gone after the one following.
    Frame();
    EXPECT_TRUE(EventSystem::BackKeyDown());
    Frame();
    EXPECT_FALSE(EventSystem::BackKeyDown()) << "one frame only";
}

TEST_F(PointerEventsTest, SelectableStatesTintTheTargetGraphic) {
    Button* button = MakeButton("Button", canvas, {200, 200});
    Engine::UI::ColorBlock colors;
    colors.highlightedColor = Engine::Color(1, 1, 0, 1);
    colors.pressedColor = Engine::Color(1, 0, 0, 1);
    colors.disabledColor = Engine::Color(0.5f, 0.5f, 0.5f, 0.5f);
    button->SetColors(colors);
    auto* image = button->GetComponent<Engine::UI::Image>();
    Frame();
    // The normal colour is not set above, so the idle tint is the block's default, white.
    EXPECT_EQ(image->tintColor(), Engine::Color::white());
    MoveTo(CenterOf(button));
    EXPECT_EQ(image->tintColor(), colors.highlightedColor);
    PressAt(CenterOf(button));
    EXPECT_EQ(image->tintColor(), colors.pressedColor);
    ReleaseAt(CenterOf(button));
    // The pointer still rests on the button after the release, so it returns to the highlighted
    // colour and not to the normal one.
    EXPECT_EQ(image->tintColor(), colors.highlightedColor);
    button->SetInteractable(false);
    // No frame runs in between: the change of state tints the graphic within the call.
    EXPECT_EQ(image->tintColor(), colors.disabledColor);
    EXPECT_EQ(image->color(), Engine::Color::white()) << "the tint leaves the colour alone";
}

}  // namespace
