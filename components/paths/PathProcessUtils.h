#pragma once
// Tolvane::Pathing::PathProcessUtils: lookups over a list of linked points (Point or PPGPoint),
// answering none (an empty optional) rather than failing.
//
// - Interpolate(points, dist): p = the last point whose totalDist is at most dist (none when
//   there is none: dist below 0 or NaN); at p exactly, the single point p; else the segment from
//   p to p.next at (dist - p.totalDist) / next.deltaDist clamped to [0, 1] (a zero deltaDist gives
//   1); none when p has no next (beyond the end of an open chain).
// - InterpolateFromPoint(points, i, d): Interpolate at point i's totalDist + d; none for an index
//   outside the list.
// - InterpolatePosition(points, index, clamped): by fractional point index; below 0 none, or the
//   first point when clamped; above the last index none; at the last index the last point; else
//   points floor(index) and floor(index) + 1 at the fraction. An empty list gives none, a single
//   point gives that point for index 0 (and for negative indices when clamped).
// - Explode / SmoothExplode(points, steps, length): `steps` samples at length * i / (steps - 1),
//   both ends included, read as position / smoothPosition; fewer than two steps give an empty list.
//   Samples that find no point are left out.
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "components/paths/Interpolation.h"
#include "components/paths/Point.h"

namespace Tolvane::Pathing {

class PathProcessUtils {
public:
    PathProcessUtils() = delete;

    template <class P>
    using PointList = std::vector<std::unique_ptr<P>>;

    template <class P>
    static std::optional<Interpolation> Interpolate(const PointList<P>& points, float dist) {
        Point* p = nullptr;
        // totalDist never decreases, so the last match is found by scanning from the end; a NaN
        // distance matches nothing.
        for (auto it = points.rbegin(); it != points.rend(); ++it) {
            if ((*it)->totalDist <= dist) {
                p = it->get();
                break;
            }
        }
        if (!p) return std::nullopt;
        const float diff = dist - p->totalDist;
        if (diff <= 0.0f) return Interpolation(p);
        Point* q = p->next;
        if (!q) return std::nullopt;
        float ratio = q->deltaDist == 0.0f ? 1.0f : diff / q->deltaDist;
        if (ratio < 0.0f) ratio = 0.0f;
        if (ratio > 1.0f) ratio = 1.0f;
        return Interpolation(p, q, ratio);
    }

    template <class P>
    static std::optional<Interpolation> InterpolateFromPoint(const PointList<P>& points, int pointIndex, float distance) {
        if (pointIndex < 0 || pointIndex >= static_cast<int>(points.size())) return std::nullopt;
        return Interpolate(points, points[static_cast<std::size_t>(pointIndex)]->totalDist + distance);
    }

    template <class P>
    static std::optional<Interpolation> InterpolatePosition(const PointList<P>& points, float index, bool clamped) {
        const int count = static_cast<int>(points.size());
        if (count == 0 || std::isnan(index)) return std::nullopt;
        const int last = count - 1;
        auto at = [&](int i) -> Point* { return points[static_cast<std::size_t>(i)].get(); };
        if (index < 0.0f) {
            if (!clamped) return std::nullopt;
            return Interpolation(at(0), at(count > 1 ? 1 : 0), 0.0f);
        }
        if (index > static_cast<float>(last)) return std::nullopt;
        if (index == static_cast<float>(last)) return Interpolation(at(last > 0 ? last - 1 : 0), at(last), 1.0f);
        const int i = static_cast<int>(std::floor(index));
        return Interpolation(at(i), at(i + 1), index - static_cast<float>(i));
    }

    template <class P>
    static std::vector<Engine::Vector3> Explode(const PointList<P>& points, int steps, float length) {
        return Sample(points, steps, length, false);
    }

    template <class P>
    static std::vector<Engine::Vector3> SmoothExplode(const PointList<P>& points, int steps, float length) {
        return Sample(points, steps, length, true);
    }

private:
    template <class P>
    static std::vector<Engine::Vector3> Sample(const PointList<P>& points, int steps, float length, bool smooth) {
        std::vector<Engine::Vector3> result;
        if (steps < 2) return result;
        result.reserve(static_cast<std::size_t>(steps));
        for (int i = 0; i < steps; ++i) {
            const float dist = length * (static_cast<float>(i) / static_cast<float>(steps - 1));
            if (auto found = Interpolate(points, dist)) result.push_back(smooth ? found->smoothPosition() : found->position());
        }
        return result;
    }
};

}  // namespace Tolvane::Pathing
