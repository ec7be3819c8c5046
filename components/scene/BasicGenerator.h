#pragma once
// Tolvane::BasicGenerator: random placement with spacing and weighted random picks.
//
// GenerateSeparatedPositions(genAPos, count, dist, maxTries, extraAvoid): `count` positions; for
// each, candidates are drawn from genAPos (at most max(maxTries, 1) of them) and the one with the
// largest product of squared distances to the positions placed so far and to extraAvoid is kept
// (ties keep the earlier; the product is 0 with nothing to avoid); drawing stops once the kept
// candidate has no such position within `dist` (exactly `dist` counts as within). Every position
// is placed, even one still too close. Scores are products of many squared distances, computed in
// double so that long lists keep their ranking.
// GetWeightedRandom(pairs): with total = the sum of the weights and r a uniform draw in [0, 1]
// from the engine's random source, the first item whose running sum of weights reaches total * r;
// the type's default value for an empty sequence (and the first item when the weights sum to 0).
// The overload with `r` takes the draw from the caller.
#include <functional>
#include <utility>
#include <vector>

#include "platform/math/Random.h"
#include "platform/math/Vector3.h"

namespace Tolvane {

class BasicGenerator {
public:
    BasicGenerator() = delete;

    static std::vector<Engine::Vector3> GenerateSeparatedPositions(const std::function<Engine::Vector3()>& genAPos,
                                                                   int count, float dist, int maxTries,
                                                                   const std::vector<Engine::Vector3>* extraAvoid = nullptr);

    template <class T>
    static T GetWeightedRandom(const std::vector<std::pair<T, float>>& ie) {
        return GetWeightedRandom(ie, Engine::Random::value());
    }

    template <class T>
    static T GetWeightedRandom(const std::vector<std::pair<T, float>>& ie, float r) {
        float total = 0.0f;
        for (const auto& pair : ie) total += pair.second;
        float running = 0.0f;
        for (const auto& pair : ie) {
            running += pair.second;
            if (total * r <= running) return pair.first;
        }
        return T{};
    }
};

}  // namespace Tolvane
