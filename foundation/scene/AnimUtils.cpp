/*
 * Turns a flat list of floats into an animation curve, using the mode's numeric value as the
 * number of floats per key.
 */
#include "foundation/scene/AnimUtils.h"

#include <utility>
#include <vector>

Engine::AnimationCurve AnimUtils::MakeCurve(MakeCurveMode mode, std::initializer_list<float> values) {
    const std::size_t group = static_cast<std::size_t>(mode);
    const std::vector<float> flat(values);
    std::vector<Engine::Keyframe> keys;
    // Five values in groups of 2 give i = 0 and 2; at 4 the test 6 <= 5 fails.
    for (std::size_t i = 0; i + group <= flat.size(); i += group) {
        Engine::Keyframe key;
        key.time = flat[i];
        key.value = flat[i + 1];
        if (group >= 4) {
            key.inTangent = flat[i + 2];
            key.outTangent = flat[i + 3];
        }
        if (group >= 6) {
            key.inWeight = flat[i + 4];
            key.outWeight = flat[i + 5];
            key.weightedMode = Engine::WeightedMode::Both;
        }
        keys.push_back(key);
    }
    return Engine::AnimationCurve(std::move(keys));
}
