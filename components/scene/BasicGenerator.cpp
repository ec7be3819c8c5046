/*
 * Places points one after another, each the best spaced of a limited number of random candidates.
 * The caller's generator supplies the candidates, and each accepted point joins those that later
 * candidates are scored against. Earlier points are not moved again, so the order of placement
 * shapes the result.
 */
#include "components/scene/BasicGenerator.h"

#include <algorithm>

namespace Tolvane {

using Engine::Vector3;

namespace {

// Widens to double before subtracting, so that neither the differences nor the squares are rounded
// to float.
double SquaredDistance(const Vector3& a, const Vector3& b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    const double dz = static_cast<double>(a.z) - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

std::vector<Vector3> BasicGenerator::GenerateSeparatedPositions(const std::function<Vector3()>& genAPos, int count,
                                                                float dist, int maxTries,
                                                                const std::vector<Vector3>* extraAvoid) {
    const int tries = std::max(maxTries, 1);
    static const std::vector<Vector3> none;
    const std::vector<Vector3>& avoid = extraAvoid ? *extraAvoid : none;
    // Squared once here so that no square root is needed below; a dist of 2 gives a limit of 4.
    const double limit = static_cast<double>(dist) * dist;
    std::vector<Vector3> result;
    result.reserve(static_cast<std::size_t>(std::max(count, 0)));
    while (static_cast<int>(result.size()) < count) {
        // Lower than a product of squares can be, so the first candidate is taken whatever its
        // score.
        double bestScore = -1.0;
        Vector3 chosen;
        for (int drawn = 1;; ++drawn) {
            const Vector3 candidate = genAPos();
            const bool anything = !result.empty() || !avoid.empty();
            // The product favours even spacing: distances 1 and 3 score 1 * 9 = 9, while 2 and 2
            // score 4 * 4 = 16.
            double score = anything ? 1.0 : 0.0;
            for (const Vector3& p : result) score *= SquaredDistance(candidate, p);
            for (const Vector3& p : avoid) score *= SquaredDistance(candidate, p);
            if (bestScore < 0.0 || score > bestScore) {
                bestScore = score;
                chosen = candidate;
            }
            // Tests the kept candidate, which may come from an earlier draw than the newest one.
            bool crowded = false;
            for (const Vector3& p : result) crowded = crowded || SquaredDistance(chosen, p) <= limit;
            for (const Vector3& p : avoid) crowded = crowded || SquaredDistance(chosen, p) <= limit;
            if (!crowded || drawn >= tries) break;
        }
        result.push_back(chosen);
    }
    return result;
}

}  // namespace Tolvane
