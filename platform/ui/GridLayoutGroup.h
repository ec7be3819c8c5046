#pragma once
// Engine::UI::GridLayoutGroup: children in cells of cellSize with spacing, filled along startAxis
// from startCorner. The constraint fixes the number of columns or rows (constraintCount, at least
// 1) or, Flexible, fits as many columns (rows) as the width (height) holds. Changing the constraint
// or the count re-lays the grid at the next rebuild. Children take the cell's size.
#include "platform/math/Vector2.h"
#include "platform/ui/LayoutGroup.h"

namespace Engine::UI {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    GridLayoutGroup();
    GridLayoutGroup(const GridLayoutGroup& other);
    ~GridLayoutGroup() override;

    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 value) { SetProperty(cellSize_, value); }
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 value) { SetProperty(spacing_, value); }
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner value) { SetProperty(startCorner_, value); }
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis value) { SetProperty(startAxis_, value); }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint value) { SetProperty(constraint_, value); }
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);

    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_{0.0f, 0.0f};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace Engine::UI
