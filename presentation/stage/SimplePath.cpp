/*
 * Answers where a polyline starts and ends and where it comes closest to a point or to another
 * path. Each query goes through processedPath(), so an edit of `path` takes effect only after
 * RefreshProcessedPath(). Both searches walk segments as a point and its `next`, and report
 * distances along the path in its own local units.
 */
#include "presentation/stage/SimplePath.h"

#include <stdexcept>

#include "components/paths/PathVectors.h"
#include "foundation/math/Math3DUtils.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(SimplePath) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(label);
    ENGINE_METHOD(RefreshProcessedPath);
}

using Tolvane::Pathing::Point;
using Tolvane::Pathing::ProcessedLinearPath;

const ProcessedLinearPath* SimplePath::processedPath() {
    // The object stays owned here, so a returned pointer must not be kept across
    // RefreshProcessedPath().
    if (!_plp) _plp = std::make_unique<ProcessedLinearPath>(path);
    return _plp.get();
}

void SimplePath::GetPathStart(bool worldSpace, Engine::Vector3& pos, Engine::Vector3& forward) {
    GetPathPoint(true, worldSpace, pos, forward);
}

void SimplePath::GetPathEnd(bool worldSpace, Engine::Vector3& pos, Engine::Vector3& forward) {
    GetPathPoint(false, worldSpace, pos, forward);
}

void SimplePath::GetPathPoint(bool first, bool worldSpace, Engine::Vector3& pos, Engine::Vector3& forward) {
    const ProcessedLinearPath* plp = processedPath();
    // front() and back() need at least one point, so the empty path is answered first.
    if (plp->points.empty()) {
        pos = Engine::Vector3::zero();
        forward = Engine::Vector3::forward();
        return;
    }
    const Point& p = first ? *plp->points.front() : *plp->points.back();
    pos = p.pos;
    forward = p.dir;
    if (worldSpace) {
        pos = transform()->TransformPoint(pos);
        forward = transform()->TransformDirection(forward);
    }
}

float SimplePath::FindNearestPathPoint(const Engine::Vector3& localPos) {
    const ProcessedLinearPath* plp = processedPath();
    float best = -1.0f;
    float bestSq = 0.0f;
    bool found = false;
    for (const auto& point : plp->points) {
        const Point* p = point.get();
        const Point* next = p->next;
        // The last point of an open path starts no segment.
        if (!next) continue;
        const Engine::Vector3 u = Tolvane::Pathing::PathVectors::Normalize(next->pos - p->pos);
        // As u has unit length, s is a signed length along the line, and the segment's own length
        // is stored on its end point. For a segment starting at 10 with length 4, s = 1 gives
        // fraction 0.25 and distance 11; s = 6 gives 1.5 and 16.
        const float s = Engine::Vector3::Dot(localPos - p->pos, u);
        const Engine::Vector3 projection = p->pos + u * s;
        // A repeated position has no direction: its projection is the point itself.
        const float f = next->deltaDist > 0.0f ? s / next->deltaDist : 0.0f;
        const float sq = (localPos - projection).sqrMagnitude();
        if (!found || sq < bestSq) {
            found = true;
            bestSq = sq;
            best = p->totalDist + next->deltaDist * f;
        }
    }
    return best;
}

bool SimplePath::FindNearestPathPoint(SimplePath* toPath, float& fromDistance, float& toDistance) {
    // Set before the check, so the outs hold -1 even when the call throws.
    fromDistance = -1.0f;
    toDistance = -1.0f;
    if (!toPath) throw std::invalid_argument("SimplePath::FindNearestPathPoint: no path to compare with");
    const ProcessedLinearPath* from = processedPath();
    const ProcessedLinearPath* to = toPath->processedPath();
    const Engine::Transform* fromT = transform();
    const Engine::Transform* toT = toPath->transform();
    bool taken = false;
    float bestSq = 0.0f;
    for (const auto& pp : from->points) {
        const Point* p = pp.get();
        if (!p->next) continue;
        // Each path has its own transform, so the segments can be compared only in world space.
        const Engine::Vector3 a1 = fromT->TransformPoint(p->pos);
        const Engine::Vector3 a2 = fromT->TransformPoint(p->next->pos);
        for (const auto& qq : to->points) {
            const Point* q = qq.get();
            if (!q->next) continue;
            const Engine::Vector3 b1 = toT->TransformPoint(q->pos);
            const Engine::Vector3 b2 = toT->TransformPoint(q->next->pos);
            float s = 0.0f;
            float t = 0.0f;
            const float sq = Tolvane::Math3DUtils::LineSegmentShortestPath(a1, a2, b1, b2, s, t);
            if (!taken || sq < bestSq) {
                taken = true;
                bestSq = sq;
                // The fraction found in world space is applied to the local segment length: start
                // 10, length 4 and s = 0.5 give 12, whatever the transform's scale.
                fromDistance = p->totalDist + p->next->deltaDist * s;
                toDistance = q->totalDist + q->next->deltaDist * t;
            }
        }
    }
    // If either path has no segments, both distances are still -1 and the result is false.
    return fromDistance >= 0.0f && toDistance >= 0.0f;
}
