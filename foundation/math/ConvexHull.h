#pragma once
// ConvexHull: the convex hull of 3D points in the x-z plane (y ignored, kept on each point) by
// gift wrapping.
//
// - Compute gives no list for fewer than 3 points. The hull runs counter-clockwise with x to the
//   right and z upwards, from the left-most point (the earliest on equal x). A point exactly on
//   the line to the current candidate never replaces it, so points on a hull edge appear or not
//   depending on their order in the input.
// - The walk stops after as many points as the input has, so coincident points, which can send
//   it round a loop that misses the start, cannot make it run forever.
// - Orientation(p, q, r): 0 for collinear, 1 for a positive turn value, 2 otherwise (NaN too).
#include <optional>
#include <vector>

#include "platform/math/Vector3.h"

struct ConvexHull {
    static std::optional<std::vector<Engine::Vector3>> Compute(const std::vector<Engine::Vector3>& points);
    static int Orientation(const Engine::Vector3& p, const Engine::Vector3& q, const Engine::Vector3& r);
};
