/*
 * Exercises a scroll view through code, drags, the wheel and frames, and watches how far its
 * content has moved. The content's y is 0 at the top and grows as the list scrolls down, whereas
 * the normalised position runs the other way, from 1 at the top to 0 at the bottom. Setting a
 * position moves the content at once, while change events, inertia and the spring need frames to
 * run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "tests/support/UIFixture.h"

namespace {

using Engine::Vector2;
using Engine::UI::ScrollRect;

class ScrollRectTest : public TestSupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        scroll = MakeScrollView("List", canvas, {400, 400}, 1400);  // 1000 units of travel
        scroll->onValueChanged.AddListener(this, "changed", [this](Vector2 v) { changes.push_back(v); });
        // Lets the view settle before a test begins. Tests look at the latest change or compare
        // counts, so an event raised here does not disturb them.
        Frame();
    }
    float ContentY() const { return scroll->content()->anchoredPosition().y; }
    Engine::UI::Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Vector2> changes;
};

TEST_F(ScrollRectTest, NormalisedPositionReadsAndWritesWithOneAtTheTop) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(ContentY(), 1000.0f) << "moved at once";
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    scroll->SetNormalizedPosition({0.0f, 0.25f});
    // A quarter from the bottom leaves three quarters of the travel above: (1 - 0.25) x 1000 =
    // 750.
    EXPECT_FLOAT_EQ(ContentY(), 750.0f);
    Frame();
    // Must hold before the last element is read, since back() on an empty vector is undefined.
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back().y, 0.25f);
    const std::size_t count = changes.size();
    Frame();
    EXPECT_EQ(changes.size(), count) << "no event while nothing moves";
    // Content moved by code is reported too.
    scroll->content()->SetAnchoredPosition({0, 500});
    Frame();
    // 1 - 500 / 1000 = 0.5.
    EXPECT_FLOAT_EQ(changes.back().y, 0.5f);
}

TEST_F(ScrollRectTest, ClampedContentNeverLeavesTheEdges) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    const Vector2 centre = CenterOf(scroll);
    // The last argument leaves the pointer down, so the position is checked during the drag,
    // before any release could bring the content back.
    DragFromTo(centre, centre + Vector2(0, -300), 5, false);  // pull down past the top
    EXPECT_FLOAT_EQ(ContentY(), 0.0f);
    ReleaseAt(centre + Vector2(0, -300));
    DragFromTo(centre + Vector2(0, -180), centre + Vector2(0, 180), 6);
    // Lets the glide from the drag play out. The wheel step that follows is far larger than the
    // 1000 units of travel, so it has to be cut off at the end.
    for (int i = 0; i < 60; ++i) Frame();
    ScrollAt(centre, {0, -5000});
    EXPECT_FLOAT_EQ(ContentY(), 1000.0f) << "the wheel stops at the bottom";
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, ElasticContentStretchesAndSpringsBack) {
    const Vector2 centre = CenterOf(scroll);
    DragFromTo(centre, centre + Vector2(0, -200), 5, false);
    // Read while the pointer is still held: with resistance the content follows by less than the
    // 200 units of the drag.
    const float stretched = ContentY();
    EXPECT_LT(stretched, 0.0f) << "pulled past the top";
    EXPECT_GT(stretched, -200.0f) << "with resistance";
    ReleaseAt(centre + Vector2(0, -200));
    RunSeconds(1.0);
    EXPECT_NEAR(ContentY(), 0.0f, 0.5f);
    // Compared exactly, so the spring must come to a full stop and not creep on below the
    // position's tolerance.
    EXPECT_EQ(scroll->velocity(), Vector2::zero());
}

TEST_F(ScrollRectTest, InertiaGlidesAfterADragUntilStopped) {
    const Vector2 centre = CenterOf(scroll);
    DragFromTo(centre + Vector2(0, -150), centre + Vector2(0, 150), 6);
    // Taken after the release, so movement past this value can only come from inertia.
    const float released = ContentY();
    EXPECT_GT(scroll->velocity().y, 0.0f);
    Frame();
    Frame();
    EXPECT_GT(ContentY(), released) << "keeps moving after the release";
    scroll->StopMovement();
    const float stopped = ContentY();
    Frame();
    EXPECT_FLOAT_EQ(ContentY(), stopped);
    scroll->SetInertia(false);
    DragFromTo(centre + Vector2(0, -150), centre + Vector2(0, 150), 6);
    const float noInertia = ContentY();
    Frame();
    EXPECT_FLOAT_EQ(ContentY(), noInertia);
}

TEST_F(ScrollRectTest, AFittedContentGrowsWithItsRowsAndScrollsThem) {
    auto* content = scroll->content();
    auto* column = content->sceneObject()->AddComponent<Engine::UI::VerticalLayoutGroup>();
    column->SetSpacing(10);
    // Without forced expansion the rows keep their preferred heights, which the sum below relies
    // on.
    column->SetChildForceExpandHeight(false);
    column->SetPadding({0, 0, 20, 20});
    content->sceneObject()->AddComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(
        Engine::UI::ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 10; ++i) {
        MakeRect("Row", content, {0, 0})->sceneObject()->AddComponent<Engine::UI::LayoutElement>()->SetPreferredHeight(90);
    }
    Frame();
    // 20 + 10 x 90 + 9 x 10 + 20.
    EXPECT_FLOAT_EQ(content->rect().height, 1030.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    // The travel follows the fitted height: 1030 - 400 = 630.
    EXPECT_FLOAT_EQ(ContentY(), 630.0f);
    // Rows added later: the content grows at the next frame, without anybody marking it.
    for (int i = 0; i < 2; ++i) {
        MakeRect("Extra", content, {0, 0})->sceneObject()->AddComponent<Engine::UI::LayoutElement>()->SetPreferredHeight(90);
    }
    Frame();
    // Two more rows bring their height and a gap apiece: 1030 + 2 x (90 + 10). Hiding one row
    // below takes 100 away again.
    EXPECT_FLOAT_EQ(content->rect().height, 1230.0f);
    content->GetChild(0)->sceneObject()->SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(content->rect().height, 1130.0f);
    // A content smaller than the viewport goes back to the top.
    for (int i = content->childCount() - 1; i >= 1; --i) Engine::Object::DestroyImmediate(content->GetChild(i)->sceneObject());
    Frame();
    // The one child left is inactive and adds neither height nor spacing, so just the padding of
    // 20 + 20 remains. Content that short has no travel, so the old scroll offset has to spring
    // back to 0.
    EXPECT_FLOAT_EQ(content->rect().height, 40.0f);
    RunSeconds(1.0);
    EXPECT_NEAR(ContentY(), 0.0f, 0.5f) << "springs back to the top";
}

}  // namespace
