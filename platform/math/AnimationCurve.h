#pragma once
// A one-dimensional curve of keyframes, used as an easing or a response shape.
//
// Contracts:
// - Keys are kept sorted by time. AddKey inserts at its place and returns the index, or -1 (and
//   changes nothing) when a key already sits at that time. AddKey(time, value) adds a key with
//   flat (zero) tangents.
// - Evaluate: no keys gives 0; before the first key the first value, after the last key the last
//   value (clamped, no extrapolation). Between two keys the segment is the cubic Hermite of the
//   two values and the outgoing/incoming tangents (slopes per unit time). When the left key is
//   weighted out or the right key weighted in, the segment is the weighted Bezier: control
//   points at 'weight' of the segment's duration along each tangent (an unweighted side counts as
//   1/3, where the Bezier equals the Hermite); weights are clamped to [0, 1] so the time axis
//   stays monotonic. An infinite tangent on either side makes the segment a step (holds the left
//   value).
// - Linear, EaseInOut and Constant build two-key curves (one key when the two times are equal).
#include <vector>

namespace Engine {

enum class WeightedMode { None = 0, In = 1, Out = 2, Both = 3 };

struct Keyframe {
    static constexpr float kDefaultWeight = 1.0f / 3.0f;

    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    float inWeight = kDefaultWeight;
    float outWeight = kDefaultWeight;
    WeightedMode weightedMode = WeightedMode::None;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_, float inWeight_,
                       float outWeight_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_), inWeight(inWeight_),
          outWeight(outWeight_) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;

    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Out-of-range indices are ignored.
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace Engine
