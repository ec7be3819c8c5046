#pragma once
// Gradient: a colour that changes along t in [0, 1], given by colour keys and alpha keys.
//
// Contracts:
// - Keys are kept sorted by time (stable for equal times); times are clamped to [0, 1].
// - A new gradient goes from opaque white to opaque white (keys at 0 and 1).
// - Evaluate(t), t clamped to [0, 1]: colour and alpha are looked up separately in their keys.
//   Before the first key the first key's value, after the last the last key's. In Blend mode the
//   value between two keys is interpolated linearly; in Fixed mode it is the value of the first
//   key at or after t (steps that change right after each key's time). No keys at all gives
//   white for colour and 1 for alpha.
#include <vector>

#include "platform/math/Color.h"

namespace Engine {

struct GradientColorKey {
    Color color;
    float time = 0.0f;
    constexpr GradientColorKey() = default;
    constexpr GradientColorKey(const Color& c, float t) : color(c), time(t) {}
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
    constexpr GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float a, float t) : alpha(a), time(t) {}
};

enum class GradientMode { Blend = 0, Fixed = 1 };

class Gradient {
public:
    Gradient();

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    GradientMode mode() const { return mode_; }
    void SetMode(GradientMode mode) { mode_ = mode; }

    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
    GradientMode mode_ = GradientMode::Blend;
};

}  // namespace Engine
