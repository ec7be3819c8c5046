/*
 * Turns two path points and a ratio into values at one place on the path. The constructors settle
 * which points count, and the reads go through GetVal, which picks one point or blends both.
 * Values are read from the points at call time, so later changes to a point show in an existing
 * result.
 */
#include "components/paths/Interpolation.h"

#include <type_traits>

#include "components/paths/PathVectors.h"
#include "foundation/math/Math3DUtils.h"

namespace Tolvane::Pathing {

namespace {

// The choice is made at compile time, so PathVectors::Lerp is only compiled for float and Vector3.
template <class T>
T Lerp(const T& t1, const T& t2, float r, const T& defaultValue) {
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, Engine::Vector3>) {
        (void)defaultValue;
        return PathVectors::Lerp(t1, t2, r);
    } else {
        return defaultValue;
    }
}

}  // namespace

Interpolation::Interpolation(Point* point)
    : index1(point ? point->index : 0), index2(point ? point->index : 0), ratio(0.0f), point1_(point), point2_(point) {}

// A null point gets index 0. Collapsing makes both pointers equal, which smoothPosition uses to
// skip the cubic.
Interpolation::Interpolation(Point* point1, Point* point2, float r)
    : index1(point1 ? point1->index : 0), index2(point2 ? point2->index : 0), ratio(r), point1_(point1), point2_(point2) {
    if (ratio == 0.0f) {
        point2_ = point1_;
        index2 = index1;
    } else if (ratio == 1.0f) {
        point1_ = point2_;
        index1 = index2;
    }
}

// No collapse is redone here, so at ratio 0 or 1 the two points may differ afterwards.
void Interpolation::ResetPoints(Point* p1, Point* p2) {
    point1_ = p1;
    point2_ = p2;
}

template <class T, class Getter>
T Interpolation::GetVal(Getter getter, T defaultValue) const {
    // The end ratios need only their own point, so a missing other one does no harm. Otherwise
    // both are required: totals 4 and 8 at ratio 0.25 give 5.
    if (ratio == 0.0f && point1_) return getter(*point1_);
    if (ratio == 1.0f && point2_) return getter(*point2_);
    if (!point1_ || !point2_) return defaultValue;
    return Lerp<T>(getter(*point1_), getter(*point2_), ratio, defaultValue);
}

Engine::Vector3 Interpolation::position() const {
    return GetVal<Engine::Vector3>([](const Point& p) { return p.pos; }, Engine::Vector3::zero());
}

Engine::Vector3 Interpolation::direction() const {
    return GetVal<Engine::Vector3>([](const Point& p) { return p.dir; }, Engine::Vector3::zero());
}

Engine::Vector3 Interpolation::up() const {
    return GetVal<Engine::Vector3>([](const Point& p) { return p.up; }, PathVectors::WorldUp());
}

float Interpolation::totalDist() const {
    return GetVal<float>([](const Point& p) { return p.totalDist; }, 0.0f);
}

Engine::Vector3 Interpolation::smoothPosition() const {
    // A collapsed result is its point exactly, without the rounding of the cubic.
    if (point1_ && point1_ == point2_) return point1_->pos;
    // The cubic runs from point1 to point2; the outer neighbours only shape its tangents.
    if (point1_ && point1_->prev && point2_ && point2_->next) {
        return Math3DUtils::GetCatmullRomPosition(ratio, point1_->prev->pos, point1_->pos, point2_->pos,
                                                  point2_->next->pos);
    }
    return position();
}

}  // namespace Tolvane::Pathing
