/*
 * Looks up colour and alpha as two independent tracks through one templated key search, then joins
 * them into a single Color. The search relies on sorted keys with times in [0, 1], which the
 * constructor's literals satisfy and SetKeys establishes before storing.
 */
#include "platform/math/Gradient.h"

#include <algorithm>

#include "platform/math/Mathf.h"

namespace Engine {

namespace {

// The two keys around t and the blend weight between them, for any key type with a `time`.
template <class Key, class Value, class Get, class Blend>
Value Lookup(const std::vector<Key>& keys, float t, GradientMode mode, Value none, Get get, Blend blend) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    // With t strictly between the first and last times there are at least two keys, and the last
    // one stops the scan.
    std::size_t next = 1;
    while (next < keys.size() && keys[next].time < t) ++next;
    const Key& a = keys[next - 1];
    const Key& b = keys[next];
    if (mode == GradientMode::Fixed) return get(b);
    const float span = b.time - a.time;
    // Keys at 0.2 and 0.6 with t 0.3 give a weight of 0.25.
    const float w = span > 0.0f ? (t - a.time) / span : 1.0f;
    return blend(get(a), get(b), w);
}

}  // namespace

Gradient::Gradient()
    : colorKeys_{{Color::white(), 0.0f}, {Color::white(), 1.0f}}, alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    for (auto& k : colorKeys) k.time = Mathf::Clamp01(k.time);
    for (auto& k : alphaKeys) k.time = Mathf::Clamp01(k.time);
    // Stability allows hard steps: with two keys at 0.5, the first ends the ramp before it and the
    // second starts the ramp after it.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    const float t = Mathf::Clamp01(time);
    Color c = Lookup(
        colorKeys_, t, mode_, Color::white(), [](const GradientColorKey& k) { return k.color; },
        [](const Color& a, const Color& b, float w) { return Color::LerpUnclamped(a, b, w); });
    // Replaces the alpha blended from the colour keys.
    c.a = Lookup(
        alphaKeys_, t, mode_, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float w) { return Mathf::LerpUnclamped(a, b, w); });
    return c;
}

}  // namespace Engine
