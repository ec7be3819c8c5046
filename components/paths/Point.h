#pragma once
// Tolvane::Pathing::Point: one point of a processed path, linked to its neighbours.
//
// The list that holds the points owns them (each through its own allocation, so a point's
// address is stable while the list grows or is trimmed); `prev` and `next` only refer to points
// of the same list and never own them. An open chain has no `prev` at its first point and no
// `next` at its last; a closed one wraps.
// - deltaDist: the length of the segment that ends here (from prev); 0 without a predecessor.
//   In a closed path point 0 carries the closing segment.
// - totalDist: the distance from point 0 along the path; 0 at point 0, also when closed.
#include "platform/math/Vector3.h"

namespace Tolvane::Pathing {

class Point {
public:
    Point(int index, const Engine::Vector3& pos, const Engine::Vector3& dir, const Engine::Vector3& up, float deltaDist,
          float totalDist)
        : index(index), pos(pos), dir(dir), up(up), deltaDist(deltaDist), totalDist(totalDist) {}
    virtual ~Point() = default;
    Point(const Point&) = delete;
    Point& operator=(const Point&) = delete;

    void UpdateLinked(Point* pprev, Point* pnext) {
        prev = pprev;
        next = pnext;
    }

    int index = 0;
    Engine::Vector3 pos;
    Engine::Vector3 dir;
    Engine::Vector3 up;
    float deltaDist = 0.0f;
    float totalDist = 0.0f;
    Point* prev = nullptr;
    Point* next = nullptr;
};

}  // namespace Tolvane::Pathing
