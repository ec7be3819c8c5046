#pragma once
// WeightedList<T>: a random pick of one item by float weights.
//
// The list keeps the very dictionary it was given (shared, not copied), so later changes the
// caller makes to it show in the picks. Entries are walked in the dictionary's insertion order.
// Weights are taken as they are: zero and negative weights take part in the sum.
//
// GetRandom: total = SumWeight(); when total is not above 0 (NaN included) the default T, with
// no draw. Otherwise threshold = total * u (u uniform in [0, 1] from the engine's global random
// source) and the first entry whose running sum reaches the threshold (>=) wins, so a threshold
// equal to a running sum picks the earlier entry and u = 0 picks the first entry even with
// weight 0. When float rounding leaves every running sum below the threshold, the default T.
// The dictionary must exist (a null one is a programming error: std::invalid_argument).
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/math/Random.h"
#include "platform/runtime/OrderedMap.h"

namespace Tolvane {

template <class T>
class WeightedList {
public:
    using Weights = Engine::OrderedMap<T, float>;

    explicit WeightedList(std::shared_ptr<Weights> weights_) : weights(std::move(weights_)) {}

    std::shared_ptr<Weights> weights;

    float SumWeight() const {
        float sum = 0.0f;
        for (const auto& entry : Checked()) sum += entry.second;
        return sum;
    }

    T GetRandom() const {
        const float total = SumWeight();
        if (!(total > 0.0f)) return T{};
        const float threshold = total * Engine::Random::value();
        float running = 0.0f;
        for (const auto& entry : Checked()) {
            running += entry.second;
            if (running >= threshold) return entry.first;
        }
        return T{};
    }

private:
    const Weights& Checked() const {
        if (!weights) throw std::invalid_argument("WeightedList: weights");
        return *weights;
    }
};

}  // namespace Tolvane
