#pragma once
// EnumChanceDistribution<T>: keys with absolute chances against a uniform draw in [0, 1]; the
// chances are not normalised. The i-th chance belongs to the i-th key.
//
// Evaluate(t, defaultValue): over the first min(keys, chances) pairs, the running sum of chances
// grows and the first key with t <= sum wins (a t exactly on a running sum picks the earlier
// key). When nothing matches, the last key of `keys` when `fulfill` is set and keys is not empty
// (also when there are more keys than chances), else defaultValue.
// GetRandom(defaultValue) evaluates a uniform draw from the engine's global random source.
#include <algorithm>
#include <vector>

#include "platform/math/Random.h"

namespace Tolvane {

template <class T>
class EnumChanceDistribution {
public:
    std::vector<T> keys;
    std::vector<float> values;
    bool fulfill = false;

    T Evaluate(float t, T defaultValue = T{}) const {
        const std::size_t n = std::min(keys.size(), values.size());
        float sum = 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            sum += values[i];
            if (t <= sum) return keys[i];
        }
        if (fulfill && !keys.empty()) return keys.back();
        return defaultValue;
    }

    T GetRandom(T defaultValue = T{}) const { return Evaluate(Engine::Random::value(), defaultValue); }
};

}  // namespace Tolvane
