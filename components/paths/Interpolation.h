#pragma once
// Tolvane::Pathing::Interpolation: where a path is at one distance: the two points around it and
// the ratio between them.
//
// The points belong to the processed path the lookup came from, which must outlive the result.
// A ratio of exactly 0 collapses the result onto point1, exactly 1 onto point2 (indices follow;
// the ratio is kept). Reads:
// - position, direction, up, totalDist: the value at point1 for ratio 0, at point2 for ratio 1,
//   the clamped blend otherwise; the default (zero, zero, world up, 0) when a point is missing.
//   The blended direction is not normalised again.
// - smoothPosition: the uniform Catmull-Rom point over point1.prev, point1, point2, point2.next
//   when all four exist, else position (so the end segments of an open chain are straight).
#include "components/paths/Point.h"

namespace Tolvane::Pathing {

class Interpolation {
public:
    explicit Interpolation(Point* point);
    Interpolation(Point* point1, Point* point2, float ratio);

    int index1 = 0;
    int index2 = 0;
    float ratio = 0.0f;

    Point* point1() const { return point1_; }
    Point* point2() const { return point2_; }
    // Replaces the two points only; indices and ratio stay.
    void ResetPoints(Point* p1, Point* p2);

    Engine::Vector3 position() const;
    Engine::Vector3 smoothPosition() const;
    Engine::Vector3 direction() const;
    Engine::Vector3 up() const;
    float totalDist() const;

private:
    template <class T, class Getter>
    T GetVal(Getter getter, T defaultValue) const;

    Point* point1_ = nullptr;
    Point* point2_ = nullptr;
};

}  // namespace Tolvane::Pathing
