#pragma once
// Tolvane::Pathing::ProcessedLinearPath: an authored polyline turned into linked points with
// cumulative distances, built once and never changed.
//
// - openLength: totalDist of the last point; length: openLength plus the closing segment (point
//   0's deltaDist) when closed.
// - Interpolate(dist, clamped): a closed path wraps every distance onto the loop first
//   (dist - length * floor(dist / length), clamped to [0, length]), so a closed path of length 0
//   answers none for every distance; clamped then limits dist to [0, length]; then the lookup of
//   PathProcessUtils. An open path answers [0, length], beyond it only when clamped.
#include <memory>
#include <optional>
#include <vector>

#include "components/paths/Interpolation.h"
#include "components/paths/LinearPath.h"
#include "components/paths/Point.h"

namespace Tolvane::Pathing {

class ProcessedLinearPath {
public:
    explicit ProcessedLinearPath(const LinearPath& p);
    ProcessedLinearPath(const ProcessedLinearPath&) = delete;
    ProcessedLinearPath& operator=(const ProcessedLinearPath&) = delete;

    bool isClosed = false;
    std::vector<std::unique_ptr<Point>> points;
    float openLength = 0.0f;
    float length = 0.0f;

    std::optional<Interpolation> Interpolate(float dist, bool clamped) const;
    std::vector<Engine::Vector3> Explode(int steps) const;
    std::vector<Engine::Vector3> SmoothExplode(int steps) const;

private:
    static std::vector<std::unique_ptr<Point>> Process(const LinearPath& p);
};

}  // namespace Tolvane::Pathing
