/*
 * Checks where layout groups place and how they size their children, for rows, columns and grids.
 * The tests build a group with children under a canvas, set the layout values, let Frame() or an
 * immediate rebuild run the layout, and then read the rectangles back. Placed() turns world
 * corners into offsets from the group's top-left corner, so expected numbers can be worked out
 * from padding, sizes and spacing alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "tests/support/UIFixture.h"

namespace {

using Engine::Vector2;
using Engine::UI::GridLayoutGroup;
using Engine::UI::HorizontalOrVerticalLayoutGroup;
using Engine::UI::LayoutElement;
using Engine::UI::RectOffset;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

class LayoutGroupTest : public TestSupport::UIFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the canvas is made with its helpers.
        UIFixture::SetUp();
        canvas = MakeCanvas("Canvas");
    }
    // A child's rectangle relative to the group's top-left corner, y growing downwards.
    static Engine::Rect Placed(const RectTransform* group, const RectTransform* child) {
        const auto g = group->GetWorldCorners();
        const auto c = child->GetWorldCorners();
        // Corner 0 is bottom-left, 1 top-left and 2 top-right. World y grows upwards, so the
        // child's top is subtracted from the group's to get a distance that grows downwards.
        return {c[1].x - g[1].x, g[1].y - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
    }
    Engine::UI::Canvas* canvas = nullptr;
};

// One layout with its inputs and the rectangles expected from it. The cases are filled in by
// position, so reordering fields here silently changes their meaning wherever the types still fit.
struct GroupCase {
    const char* name;
    bool vertical;
    Vector2 groupSize;
    // Given as left, right, top, bottom: {10, 10, 5, 5} puts a top-left child at x 10, y 5.
    RectOffset padding;
    float spacing;
    TextAnchor alignment;
    // Control lets the group set a child's size; expand shares spare room among the cells. With
    // expand alone the cells grow but the children keep their sizes.
    bool controlWidth, controlHeight, expandWidth, expandHeight;
    std::array<float, 3> minWidth;
    std::array<float, 3> preferredWidth;
    std::array<float, 3> preferredHeight;
    // Expected rectangles of the three children, in the terms of Placed().
    std::array<float, 3> x, y, w, h;
};

TEST_F(LayoutGroupTest, RowsAndColumnsPlaceTheirChildrenByPaddingSpacingAlignmentAndControl) {
    // The base row is 380 wide inside its padding and needs 50 + 60 + 70 + 2 * 10 = 200, leaving
    // 180. Centred, half of that goes in front: 10 + 90 = 100. Expanded, each cell gets 60 more:
    // 110, 120, 130. The squeezed row has 90 for a minimum of 30 and a preferred 150, so each
    // child gets the same fraction, (90 - 30) / (150 - 30) = 0.5, of its way from 10 to 50, which
    // is 30.
    const GroupCase cases[] = {
        {"row, sizes controlled, top-left", false, {400, 300}, {10, 10, 5, 5}, 10, TextAnchor::UpperLeft,
         true, true, false, false, {0, 0, 0}, {50, 60, 70}, {20, 30, 40},
         {10, 70, 140}, {5, 5, 5}, {50, 60, 70}, {20, 30, 40}},
        {"row, centred", false, {400, 300}, {10, 10, 5, 5}, 10, TextAnchor::MiddleCenter,
         true, true, false, false, {0, 0, 0}, {50, 60, 70}, {20, 30, 40},
         {100, 160, 230}, {140, 135, 130}, {50, 60, 70}, {20, 30, 40}},
        {"row, widths expanded", false, {400, 300}, {10, 10, 5, 5}, 10, TextAnchor::UpperLeft,
         true, true, true, false, {0, 0, 0}, {50, 60, 70}, {20, 30, 40},
         {10, 130, 260}, {5, 5, 5}, {110, 120, 130}, {20, 30, 40}},
        {"row, cells expanded, sizes kept", false, {400, 300}, {10, 10, 5, 5}, 10, TextAnchor::UpperLeft,
         false, false, true, false, {0, 0, 0}, {50, 60, 70}, {20, 30, 40},
         {10, 130, 260}, {5, 5, 5}, {50, 60, 70}, {20, 30, 40}},
        {"row, cells expanded, sizes kept, centred in cells", false, {400, 300}, {10, 10, 5, 5}, 10,
         TextAnchor::MiddleCenter, false, false, true, false, {0, 0, 0}, {50, 60, 70}, {20, 30, 40},
         {40, 160, 290}, {140, 135, 130}, {50, 60, 70}, {20, 30, 40}},
        {"row squeezed between minimum and preferred", false, {90, 300}, {0, 0, 0, 0}, 0, TextAnchor::UpperLeft,
         true, true, false, false, {10, 10, 10}, {50, 50, 50}, {20, 20, 20},
         {0, 30, 60}, {0, 0, 0}, {30, 30, 30}, {20, 20, 20}},
        {"column, widths stretched", true, {400, 300}, {10, 10, 10, 10}, 5, TextAnchor::UpperLeft,
         true, true, true, false, {0, 0, 0}, {50, 60, 70}, {20, 30, 40},
         {10, 10, 10}, {10, 35, 70}, {380, 380, 380}, {20, 30, 40}},
        {"column, bottom-right", true, {400, 300}, {10, 10, 10, 10}, 5, TextAnchor::LowerRight,
         true, true, false, false, {0, 0, 0}, {50, 60, 70}, {20, 30, 40},
         {340, 330, 320}, {190, 215, 250}, {50, 60, 70}, {20, 30, 40}},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* group = MakeRect("Group", canvas, c.groupSize);
        // Rows and columns share their settings in the base class, so only the created type
        // depends on the case.
        HorizontalOrVerticalLayoutGroup* layout = nullptr;
        if (c.vertical) {
            layout = group->sceneObject()->AddComponent<Engine::UI::VerticalLayoutGroup>();
        } else {
            layout = group->sceneObject()->AddComponent<Engine::UI::HorizontalLayoutGroup>();
        }
        layout->SetPadding(c.padding);
        layout->SetSpacing(c.spacing);
        layout->SetChildAlignment(c.alignment);
        layout->SetChildControlWidth(c.controlWidth);
        layout->SetChildControlHeight(c.controlHeight);
        layout->SetChildForceExpandWidth(c.expandWidth);
        layout->SetChildForceExpandHeight(c.expandHeight);
        std::vector<RectTransform*> children;
        for (int i = 0; i < 3; ++i) {
            // The rectangle starts at the preferred size, so cases that do not control sizes have
            // a known size to keep.
            RectTransform* child = MakeRect("Child", group, {c.preferredWidth[i], c.preferredHeight[i]});
            auto* element = child->sceneObject()->AddComponent<LayoutElement>();
            element->SetMinWidth(c.minWidth[i]);
            element->SetPreferredWidth(c.preferredWidth[i]);
            element->SetPreferredHeight(c.preferredHeight[i]);
            children.push_back(child);
        }
        Frame();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const Engine::Rect r = Placed(group, children[static_cast<std::size_t>(i)]);
            // Centred in expanded cells, the first child has a cell of 110 starting at 10 and sits
            // at 10 + (110 - 50) / 2 = 40. In the bottom-right column each child ends at 390, so
            // the first starts at 340.
            EXPECT_NEAR(r.x, c.x[i], 1e-3f);
            // In the bottom-right column the children take 20 + 30 + 40 + 2 * 5 = 100 of the 280
            // inside the padding, so the first starts at 10 + 180 = 190.
            EXPECT_NEAR(r.y, c.y[i], 1e-3f);
            EXPECT_NEAR(r.width, c.w[i], 1e-3f);
            EXPECT_NEAR(r.height, c.h[i], 1e-3f);
        }
        // Removed at once, so that each case starts with an empty canvas.
        Engine::Object::DestroyImmediate(group->sceneObject());
    }
}

TEST_F(LayoutGroupTest, GridFollowsItsConstraintAndCountChanges) {
    RectTransform* group = MakeRect("Grid", canvas, {400, 600});
    auto* grid = group->sceneObject()->AddComponent<GridLayoutGroup>();
    // Cell plus spacing gives steps of 110 across and 60 down; the positions below are multiples
    // of these.
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 10});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(MakeRect("Cell", group, {10, 10}));
    Frame();
    auto at = [&](int i) { return Placed(group, cells[static_cast<std::size_t>(i)]).position(); };
    EXPECT_EQ(at(2), Vector2(220, 0));
    // With three columns, index 4 is row 1, column 1.
    EXPECT_EQ(at(4), Vector2(110, 60));
    EXPECT_EQ(Placed(group, cells[6]).size(), Vector2(100, 50)) << "cells take the cell size";
    // Seven cells in three columns need three rows: 3 * 50 + 2 * 10 = 170.
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 170.0f);

    grid->SetConstraintCount(2);
    Frame();
    EXPECT_EQ(at(2), Vector2(0, 60));
    // Two columns put index 6 in the fourth row: 3 * 60 = 180.
    EXPECT_EQ(at(6), Vector2(0, 180));
    // The count of 2 stays and now means rows. Seven cells then need four columns, so index 5 is
    // the second cell of the second row.
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
    Frame();
    EXPECT_EQ(at(5), Vector2(110, 60)) << "two rows of four";
    grid->SetConstraint(GridLayoutGroup::Constraint::Flexible);
    grid->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    Frame();
    // (400 + 10) / 110 leaves room for three whole columns. The first cell goes to the right end
    // of that block, 2 * 110 = 220, and not to the right edge of the group, which would be 300.
    EXPECT_EQ(at(0), Vector2(220, 0)) << "three columns fit 400, filled from the right";
    cells[0]->sceneObject()->SetActive(false);
    Frame();
    EXPECT_EQ(at(1), Vector2(220, 0)) << "an inactive cell leaves the grid";
    grid->SetConstraintCount(0);
    // The count is held at 1 or more, so rows and columns are not divided by zero.
    EXPECT_EQ(grid->constraintCount(), 1);
}

TEST_F(LayoutGroupTest, IgnoredChildrenKeepTheirRectanglesAndRebuildsAreImmediateOnRequest) {
    RectTransform* group = MakeRect("Column", canvas, {200, 600});
    auto* column = group->sceneObject()->AddComponent<Engine::UI::VerticalLayoutGroup>();
    // Otherwise the spare height of the 600 high column would be shared out and push the rows
    // apart.
    column->SetChildForceExpandHeight(false);
    // Thirds have no exact float form, which makes the rounding checked below matter.
    column->SetSpacing(1.0f / 3.0f);
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        rows.push_back(MakeRect("Row", group, {0, 0}));
        rows.back()->sceneObject()->AddComponent<LayoutElement>()->SetPreferredHeight(10.0f / 3.0f);
    }
    auto* badge = MakeRect("Badge", group, {30, 30}, {50, 50});
    badge->sceneObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    // Lays the group out right here, so the checks that follow need no Frame().
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // Two rows and two gaps lie above the third row: 2 * (3.3333 + 0.3333), about 7.3333.
    EXPECT_NEAR(Placed(group, rows[2]).y, 2 * (10.0f / 3.0f + 1.0f / 3.0f), 1e-3f);
    EXPECT_EQ(badge->anchoredPosition(), Vector2(50, 50));
    EXPECT_EQ(badge->sizeDelta(), Vector2(30, 30));
    // Layout values come out on the 1e-4 grid, so the same tree always gives the same pixels.
    for (RectTransform* row : rows) {
        const float y = row->anchoredPosition().y;
        // A value already on the grid does not change when rounded again, so equality shows that
        // it was rounded.
        EXPECT_FLOAT_EQ(y, Engine::UI::Detail::RoundLayout(y));
        EXPECT_FLOAT_EQ(row->sizeDelta().y, Engine::UI::Detail::RoundLayout(10.0f / 3.0f));
    }
    // A marked layout waits for the frame's rebuild.
    rows[0]->GetComponent<LayoutElement>()->SetPreferredHeight(100);
    EXPECT_EQ(Engine::UI::LayoutRebuilder::pendingCount(), 1);
    // Setting the height only marks the layout, so the row keeps its old size until the frame runs
    // the rebuild and empties the queue.
    EXPECT_NEAR(rows[0]->rect().height, 10.0f / 3.0f, 1e-3f);
    Frame();
    EXPECT_EQ(Engine::UI::LayoutRebuilder::pendingCount(), 0);
    EXPECT_FLOAT_EQ(rows[0]->rect().height, 100.0f);
}

}  // namespace
