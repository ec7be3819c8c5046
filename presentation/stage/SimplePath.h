#pragma once
// SimplePath: a polyline placed in a scene (in the component's local space) that stage objects
// walk along, with its processed form built once and shared by every mover on it.
//
// - processedPath(): built from `path` on first use and kept until RefreshProcessedPath().
// - GetPathStart / GetPathEnd: the first (last) processed point's position and direction, mapped
//   through the component's transform with worldSpace; without points the zero vector and world
//   forward.
// - FindNearestPathPoint(localPos): per segment (the closing one included) the projection on the
//   segment's line, neither the projection nor its fraction clamped; the distance along the path
//   of the projection nearest to localPos, the earlier segment winning ties; -1 without segments.
//   A segment of length 0 counts as its start point (fraction 0).
// - FindNearestPathPoint(toPath, from, to): the closest pair of points between the segments of the
//   two paths, both in world space; the first strictly smaller distance wins. True when both
//   distances were found (both outs start at -1).
#include <memory>
#include <string>

#include "components/paths/LinearPath.h"
#include "components/paths/ProcessedLinearPath.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

class SimplePath : public Engine::Behaviour {
public:
    SimplePath() = default;
    // A copy authors the same polyline and builds its own processed form.
    SimplePath(const SimplePath& other) : Engine::Behaviour(other), label(other.label), path(other.path) {}

    std::string label;
    Tolvane::Pathing::LinearPath path;

    const Tolvane::Pathing::ProcessedLinearPath* processedPath();
    void RefreshProcessedPath() { _plp.reset(); }

    void GetPathStart(bool worldSpace, Engine::Vector3& pos, Engine::Vector3& forward);
    void GetPathEnd(bool worldSpace, Engine::Vector3& pos, Engine::Vector3& forward);

    float FindNearestPathPoint(const Engine::Vector3& localPos);
    bool FindNearestPathPoint(SimplePath* toPath, float& fromDistance, float& toDistance);

private:
    void GetPathPoint(bool first, bool worldSpace, Engine::Vector3& pos, Engine::Vector3& forward);

    std::unique_ptr<Tolvane::Pathing::ProcessedLinearPath> _plp;
};
