/*
 * Arranges children in a grid of equal cells. The two Calculate methods report the size the grid
 * asks for on each axis, and SetCellsAlongAxis then places and sizes the children along one axis
 * at a time. The column and row counts come from the constraint or, without a fixed one, from the
 * space available. The vertical calculation may read the current width, so the width has to be
 * settled before it runs.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"

namespace Engine::UI {

namespace {
int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }
int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
}  // namespace

GridLayoutGroup::GridLayoutGroup() = default;
GridLayoutGroup::GridLayoutGroup(const GridLayoutGroup& other) = default;
GridLayoutGroup::~GridLayoutGroup() = default;

// At least 1, because the count is used as a divisor below.
void GridLayoutGroup::SetConstraintCount(int value) { SetProperty(constraintCount_, std::max(1, value)); }

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren().size());
    int minColumns = 0;
    int preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        // Rounds up so that a partly filled column still counts: 7 children in 3 rows need 3
        // columns. The small subtraction keeps float error from turning an exact 6 / 3 into 3
        // columns.
        minColumns = preferredColumns = CeilToInt(static_cast<float>(count) / static_cast<float>(constraintCount_) - 0.001f);
    } else {
        minColumns = 1;
        // Prefers a roughly square grid: 7 children give a root of about 2.65, so 3 columns.
        preferredColumns = CeilToInt(std::sqrt(static_cast<float>(count)));
    }
    const float padding = static_cast<float>(this->padding().horizontal());
    // Each column brings one spacing, and the last one is taken off again: 3 columns of 100 with
    // spacing 10 ask for 330 - 10 = 320 plus padding.
    SetLayoutInputForAxis(padding + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                          padding + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1.0f,
                          0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren().size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = CeilToInt(static_cast<float>(count) / static_cast<float>(constraintCount_) - 0.001f);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        const float width = rectTransform()->rect().width;
        // The extra spacing makes up for the last column having no gap after it: width 320 without
        // padding, cells of 100 and spacing 10 give 330 / 110 = 3 columns. The 0.001 keeps an
        // exact fit from rounding down, and a width too narrow for one cell still gives 1.
        const int cellCountX = std::max(1, FloorToInt((width - static_cast<float>(padding().horizontal()) + spacing_.x + 0.001f) /
                                                      (cellSize_.x + spacing_.x)));
        minRows = CeilToInt(static_cast<float>(count) / static_cast<float>(cellCountX));
    }
    const float size = static_cast<float>(padding().vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
    SetLayoutInputForAxis(size, size, -1.0f, 1);
}

// Both counts are worked out whichever axis is asked for, since a child's column and row both
// depend on them.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    const int count = static_cast<int>(children.size());
    if (count == 0) return;
    const Rect r = rectTransform()->rect();
    int cellCountX = 1;
    int cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        if (count > cellCountX) cellCountY = CeilToInt(static_cast<float>(count) / static_cast<float>(cellCountX) - 0.001f);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (count > cellCountY) cellCountX = CeilToInt(static_cast<float>(count) / static_cast<float>(cellCountY) - 0.001f);
    } else {
        // A cell plus spacing of zero or less can't divide the width, so the count is treated as
        // unlimited and clamped to the children further down.
        cellCountX = cellSize_.x + spacing_.x <= 0.0f
                         ? INT_MAX
                         : std::max(1, FloorToInt((r.width - static_cast<float>(padding().horizontal()) + spacing_.x + 0.001f) /
                                                  (cellSize_.x + spacing_.x)));
        cellCountY = cellSize_.y + spacing_.y <= 0.0f
                         ? INT_MAX
                         : std::max(1, FloorToInt((r.height - static_cast<float>(padding().vertical()) + spacing_.y + 0.001f) /
                                                  (cellSize_.y + spacing_.y)));
    }
    // The corner's value splits into two flags: an odd value mirrors the columns, and 2 or more
    // mirrors the rows.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis = 0;
    int actualCellCountX = 0;
    int actualCellCountY = 0;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts only the columns in use, so 3 children where 5 would fit make a block 3 wide, and
        // the start offset is based on that block. The early return for no children keeps the
        // upper bound at 1 or more.
        actualCellCountX = std::clamp(cellCountX, 1, count);
        actualCellCountY = std::clamp(cellCountY, 1, CeilToInt(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualCellCountY = std::clamp(cellCountY, 1, count);
        actualCellCountX = std::clamp(cellCountX, 1, CeilToInt(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis)));
    }
    const Vector2 requiredSpace(
        static_cast<float>(actualCellCountX) * cellSize_.x + static_cast<float>(actualCellCountX - 1) * spacing_.x,
        static_cast<float>(actualCellCountY) * cellSize_.y + static_cast<float>(actualCellCountY - 1) * spacing_.y);
    const float start = GetStartOffset(axis, requiredSpace[axis]);
    for (int i = 0; i < count; ++i) {
        int posX = 0;
        int posY = 0;
        if (startAxis_ == Axis::Horizontal) {
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        // Mirrors the index within the used columns: of 3, column 0 becomes 2.
        if (cornerX == 1) posX = actualCellCountX - 1 - posX;
        if (cornerY == 1) posY = actualCellCountY - 1 - posY;
        const int pos = axis == 0 ? posX : posY;
        // Sets the child's size as well as its position, so every child takes the cell size on
        // this axis.
        SetChildAlongAxis(children[static_cast<std::size_t>(i)], axis,
                          start + (cellSize_[axis] + spacing_[axis]) * static_cast<float>(pos), cellSize_[axis]);
    }
}

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::GridLayoutGroup) {
    reflect.Base<Engine::UI::LayoutGroup>();
    // Reflected writes use the setter, so the minimum of 1 holds for them too.
    ENGINE_PROPERTY(constraintCount, SetConstraintCount);
}
