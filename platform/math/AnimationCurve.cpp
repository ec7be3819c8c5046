/*
 * Evaluates keyframed curves and builds and edits their key lists. The constructor and the
 * factories go through SetKeys, which sorts by time; AddKey inserts in place, and Evaluate's
 * binary search depends on that order. Evaluate clamps outside the key range, then picks a step, a
 * weighted Bezier or a plain Hermite for the segment around the requested time.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace Engine {
namespace {

bool WeightedOut(const Keyframe& k) {
    return k.weightedMode == WeightedMode::Out || k.weightedMode == WeightedMode::Both;
}

bool WeightedIn(const Keyframe& k) {
    return k.weightedMode == WeightedMode::In || k.weightedMode == WeightedMode::Both;
}

// Tangents are slopes per unit time, so they are multiplied by dt to suit s, which runs from 0 to
// 1. Keys (0, 0) and (2, 4) with tangents of 2 give m0 = m1 = 4, and time 1 yields 0.5 + 2 - 0.5 =
// 2.
float Hermite(const Keyframe& k0, const Keyframe& k1, float time) {
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float m0 = k0.outTangent * dt;
    const float m1 = k1.inTangent * dt;
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * k0.value + (s3 - 2.0f * s2 + s) * m0 +
           (-2.0f * s3 + 3.0f * s2) * k1.value + (s3 - s2) * m1;
}

float Bezier(float p0, float p1, float p2, float p3, float u) {
    const float v = 1.0f - u;
    return v * v * v * p0 + 3.0f * v * v * u * p1 + 3.0f * v * u * u * p2 + u * u * u * p3;
}

float WeightedBezier(const Keyframe& k0, const Keyframe& k1, float time) {
    const float dt = k1.time - k0.time;
    const float w0 = WeightedOut(k0) ? Mathf::Clamp01(k0.outWeight) : Keyframe::kDefaultWeight;
    const float w1 = WeightedIn(k1) ? Mathf::Clamp01(k1.inWeight) : Keyframe::kDefaultWeight;
    const float x1 = k0.time + w0 * dt;
    const float x2 = k1.time - w1 * dt;
    const float y1 = k0.value + w0 * dt * k0.outTangent;
    const float y2 = k1.value - w1 * dt * k1.inTangent;
    // The time coordinate is monotonic in u for weights in [0, 1]: bisection always converges.
    float lo = 0.0f;
    float hi = 1.0f;
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (lo + hi);
        if (Bezier(k0.time, x1, x2, k1.time, mid) < time) lo = mid;
        else hi = mid;
    }
    return Bezier(k0.value, y1, y2, k1.value, 0.5f * (lo + hi));
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // A stable sort keeps keys with equal times in the order given. For times 0, 1, 1, 2 the curve
    // jumps at 1, where Evaluate returns the value of the second of the pair.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would make the slope below divide by zero.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    const float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, tangent), Keyframe(timeEnd, valueEnd, tangent, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // Flat tangents reduce the Hermite to 3s² - 2s³: from 0 to 10, a quarter of the way through
    // gives 1.5625.
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, 0.0f), Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, value)});
    return AnimationCurve({Keyframe(timeStart, value, 0.0f, 0.0f), Keyframe(timeEnd, value, 0.0f, 0.0f)});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key strictly after time; the segment starts at the key before it.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    if (k1.time - k0.time <= 0.0f) return k1.value;
    // This has to come before both interpolations, which would carry the infinity into their
    // arithmetic.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    if (WeightedOut(k0) || WeightedIn(k1)) return WeightedBezier(k0, k1, time);
    return Hermite(k0, k1, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key not earlier than the new one, which is both the only candidate for a
    // duplicate and the insertion point. Later keys move up by one index.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

}  // namespace Engine
