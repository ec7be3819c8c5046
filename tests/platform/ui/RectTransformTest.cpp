/*
 * Checks the arithmetic that turns anchors, pivot, size and position into rectangles, against
 * values worked out by hand. Rectangles are built under a canvas, changed through one route, such
 * as offsets, a parent's resize, a local move, reparenting or cloning, and then read back through
 * another. Many reads follow a write with no frame between, so they also require the values to be
 * current at once. Corner arrays start at the lower left and go on to the upper left and the upper
 * right.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/UIFixture.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::RectTransform;

class RectTransformTest : public TestSupport::UIFixture {};

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// One row of inputs with its expected results. The size is the anchor span times the parent size,
// plus sizeDelta, so a stretched rectangle may have a negative sizeDelta.
struct PlacementCase {
    const char* name;
    Vector2 parentSize;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 sizeDelta;
    Vector2 anchoredPosition;
    // Expected: the rectangle in the parent's units measured from the parent's lower-left corner,
    // and the offsets.
    Vector2 min;
    Vector2 max;
    // Offsets run from the lower-left anchor to the lower-left corner, and from the upper-right
    // anchor to the upper-right corner. For the top-left case offsetMin is (10, -20) - (0, 1) x
    // (100, 50) = (10, -70), and adding sizeDelta gives offsetMax (110, -20).
    Vector2 offsetMin;
    Vector2 offsetMax;
};

TEST_F(RectTransformTest, PlacementValuesAgreeForPointAndStretchedAnchors) {
    // In the last case the anchors span x from 12.5 to 37.5 in a parent 50 wide. Offsets of 5 and
    // 15 give 17.5 to 52.5, so a child may reach past its parent's edge.
    const PlacementCase cases[] = {
        {"centred point", {400, 200}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0},
         {150, 75}, {250, 125}, {-50, -25}, {50, 25}},
        {"top-left point, top-left pivot", {400, 200}, {0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -20},
         {10, 130}, {110, 180}, {10, -70}, {110, -20}},
        {"full stretch with insets", {400, 200}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0},
         {10, 20}, {390, 180}, {10, 20}, {-10, -20}},
        {"stretch across the top", {300, 600}, {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, -10},
         {0, 510}, {300, 590}, {0, -90}, {0, -10}},
        {"bottom-right pivot, offset", {1080, 1920}, {1, 0}, {1, 0}, {1, 0}, {200, 100}, {-30, 40},
         {850, 40}, {1050, 140}, {-230, 40}, {-30, 140}},
        {"stretched horizontally in a small parent", {50, 50}, {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {10, 20}, {5, 0},
         {17.5f, 15}, {52.5f, 35}, {5, -10}, {15, 10}},
    };
    auto* canvas = MakeCanvas("Canvas");
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = MakeRect("Parent", canvas, c.parentSize, {0, 0}, {0, 0}, {0, 0});
        parent->SetPivot({0, 0});
        // Written again after the pivot, so that the parent's lower-left corner is sure to lie on
        // the canvas's corner. The expected corners can then be compared with world positions
        // directly.
        parent->SetAnchoredPosition({0, 0});
        auto* rt = MakeRect("Child", parent, {0, 0});
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);

        const auto corners = rt->GetWorldCorners();
        // The canvas's lower-left corner is the screen's: the parent sits there with pivot (0, 0).
        ExpectNear({corners[0].x, corners[0].y}, c.min, "lower-left corner");
        ExpectNear({corners[2].x, corners[2].y}, c.max, "upper-right corner");
        ExpectNear(rt->offsetMin(), c.offsetMin, "offsetMin");
        ExpectNear(rt->offsetMax(), c.offsetMax, "offsetMax");
        ExpectNear(rt->rect().size(), c.max - c.min, "rect size");
        // The rectangle is expressed in local space with the pivot as origin: a size of 100 x 50
        // with the pivot at (0, 1) starts at (0, -50).
        ExpectNear(rt->rect().position(), Vector2::Scale(-c.pivot, c.max - c.min), "rect origin at the pivot");

        // Writing the offsets back reproduces the same placement.
        auto* copy = MakeRect("Copy", parent, {0, 0});
        copy->SetAnchorMin(c.anchorMin);
        copy->SetAnchorMax(c.anchorMax);
        copy->SetPivot(c.pivot);
        // Anchors and pivot are set before the offsets, because the offsets only mean a size and a
        // position relative to them. For the top-left case the size is (110, -20) - (10, -70) =
        // (100, 50), and the position is (10, -70) + (0, 1) x (100, 50) = (10, -20).
        copy->offsetMin = c.offsetMin;
        copy->offsetMax = c.offsetMax;
        ExpectNear(copy->sizeDelta(), c.sizeDelta, "sizeDelta from offsets");
        ExpectNear(copy->anchoredPosition(), c.anchoredPosition, "anchoredPosition from offsets");
        // Takes the child and the copy with it, so the next case starts on an empty canvas.
        Engine::Object::DestroyImmediate(parent->sceneObject());
    }
}

TEST_F(RectTransformTest, CanvasScaleFactorFollowsTheReferenceResolution) {
    // The factor blends the width ratio and the height ratio as powers, not as a plain average. At
    // 1080 x 960 the ratios are 1 and 0.5, so a match of 0.5 gives the square root of 0.5, about
    // 0.707, and not 0.75.
    struct Case {
        int width, height;
        float match;
        float scale;
    } cases[] = {
        {1080, 1920, 0.0f, 1.0f},
        {540, 960, 0.0f, 0.5f},
        {540, 960, 1.0f, 0.5f},
        {1080, 960, 0.0f, 1.0f},   // width matched
        {1080, 960, 1.0f, 0.5f},   // height matched
        {1080, 960, 0.5f, std::sqrt(0.5f)},
    };
    auto* canvas = MakeCanvas("Canvas", 0, {1080, 1920});
    // Zero size over anchors from corner to corner makes the panel exactly as large as the canvas.
    auto* panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Engine::Screen::SetResolution(c.width, c.height);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        // The full-screen panel covers the screen in pixels whatever the factor.
        const auto corners = panel->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, 0.0f, 1e-2f);
        EXPECT_NEAR(corners[0].y, 0.0f, 1e-2f);
        EXPECT_NEAR(corners[2].x, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(corners[2].y, static_cast<float>(c.height), 1e-2f);
        // At 1080 x 960 with the height matched, the factor of 0.5 makes the panel 2160 units wide
        // while it still covers 1080 pixels.
        EXPECT_NEAR(panel->rect().width, static_cast<float>(c.width) / c.scale, 1e-2f) << "in canvas units";
    }
}

TEST_F(RectTransformTest, ParentResizeMovesDescendantsWithinTheSameCall) {
    auto* canvas = MakeCanvas("Canvas");
    auto* container = MakeRect("Container", canvas, {400, 300});
    auto* row = MakeRect("Row", container, {0, 100}, {0, 0}, {0, 1}, {1, 1});
    row->SetPivot({0.5f, 1});
    // With the pivot on the top edge and a zero position, the row's top coincides with the
    // container's top.
    row->SetAnchoredPosition({0, 0});
    auto* badge = MakeRect("Badge", row, {20, 20}, {0, 0}, {1, 1}, {1, 1});

    const Vector3 before = badge->position();
    // Height goes from 300 to 500. The badge is two levels down and is read again without a frame
    // in between, so the resize has to reach it within this call.
    container->SetSizeWithCurrentAnchors(Engine::UI::RectAxis::Vertical, 500);
    const Vector3 after = badge->position();
    // The container grows 100 up and 100 down around its centre: the top-anchored row follows its top.
    EXPECT_NEAR(after.y - before.y, 100.0f, 1e-3f);
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    // The width grows from 400 to 600, which moves the right edge by half of that, 100. The height
    // is left at 500.
    container->sizeDelta = {600, 500};
    EXPECT_NEAR(badge->position().x - after.x, 100.0f, 1e-3f) << "the badge hangs on the right edge";
    EXPECT_NEAR(row->rect().width, 600.0f, 1e-3f);
}

TEST_F(RectTransformTest, MovesThroughTransformBecomeTheAnchoredPosition) {
    auto* canvas = MakeCanvas("Canvas");
    auto* panel = MakeRect("Panel", canvas, {200, 200}, {10, 20});
    // The anchored position starts at (10, 20), so adding (5, -5) must read back as (15, 15).
    panel->SetLocalPosition(panel->localPosition() + Vector3(5, -5, 0));
    ExpectNear(panel->anchoredPosition(), {15, 15}, "local move adopted");

    auto* other = MakeRect("Other", canvas, {400, 400}, {300, 300});
    auto* child = MakeRect("Child", panel, {50, 50}, {0, 0}, {1, 1}, {1, 1});
    const Vector3 world = child->position();
    // Keeping the world position forces a new anchored position. The child sits 115 from the
    // canvas centre on both axes and the new parent's corner 500 from it, which gives about -385
    // on both axes.
    child->SetParent(other, true);
    EXPECT_NEAR(child->position().x, world.x, 1e-3f) << "world position kept";
    ExpectNear(child->anchoredPosition(), Vector2(world.x, world.y) - Vector2(other->position().x + 200, other->position().y + 200),
               "anchored to the new parent's corner");

    const Vector2 kept = child->anchoredPosition();
    // The opposite choice: the anchored numbers stay and the world position changes, now measured
    // from the panel's upper-right corner.
    child->SetParent(panel, false);
    ExpectNear(child->anchoredPosition(), kept, "placement kept: re-placed on the panel's corner");
    const auto corners = panel->GetWorldCorners();
    EXPECT_NEAR(child->position().x, corners[2].x + kept.x, 1e-3f);
    EXPECT_NEAR(child->position().y, corners[2].y + kept.y, 1e-3f);
}

TEST_F(RectTransformTest, ClonesKeepTheirPlacementUnderTheirNewParent) {
    auto* canvas = MakeCanvas("Canvas");
    Engine::SceneObject* holder = MakeTemplate("Templates");
    // The template is stretched across a parent outside the canvas, so its own width there means
    // little. What must survive cloning is the placement, not the resulting rectangle.
    auto* templateRow = MakeRect("Row", holder->transform(), {-20, 80}, {0, -10}, {0, 1}, {1, 1});
    templateRow->SetPivot({0.5f, 1});
    templateRow->SetAnchoredPosition({0, -10});
    templateRow->sceneObject()->AddComponent<Engine::UI::Image>();
    auto* list = MakeRect("List", canvas, {500, 900});

    auto* clone = Engine::Object::Instantiate(*templateRow->sceneObject(), list);
    auto* rt = static_cast<RectTransform*>(clone->transform());
    // Read through Transform only: the clone's graphic placed it under the list when it landed.
    const Vector3 top = rt->TransformPoint({0, 0, 0});
    EXPECT_NEAR(top.y, list->GetWorldCorners()[1].y - 10, 1e-3f);
    // The list's width of 500 plus the sizeDelta of -20.
    EXPECT_NEAR(rt->rect().width, 480.0f, 1e-3f);
    ExpectNear(rt->anchoredPosition(), {0, -10}, "anchoredPosition kept");
    EXPECT_TRUE(rt->hasChanged());
}
}  // namespace
