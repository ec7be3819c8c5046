#pragma once
// AnimUtils::MakeCurve(mode, values): an animation curve whose keys are read from a flat list of
// values in groups of the mode's size: Simple (time, value), WithTangents (plus the in and out
// tangents), WithWeights (plus the in and out weights, the key then weighted both ways). A
// trailing incomplete group is left out.
#include <cstdint>
#include <initializer_list>

#include "platform/math/AnimationCurve.h"

class AnimUtils {
public:
    AnimUtils() = delete;

    enum class MakeCurveMode : std::int32_t { Simple = 2, WithTangents = 4, WithWeights = 6 };

    static Engine::AnimationCurve MakeCurve(MakeCurveMode mode, std::initializer_list<float> values);
    static Engine::AnimationCurve MakeCurve(std::initializer_list<float> values) { return MakeCurve(MakeCurveMode::Simple, values); }
};
