#pragma once
// The game's one palette: every screen, room and stage takes its colours from here.
#include <algorithm>
#include <cmath>

#include "economy/items/AspectType.h"
#include "platform/math/Color.h"

namespace Palette {

// The aspect colours are deep enough for white text (at least 4.5:1); gold and diamonds are
// light accents that carry dark ink (LabelOn).
inline constexpr Engine::Color Health{0.18f, 0.49f, 0.20f, 1.0f};
inline constexpr Engine::Color Career{0.08f, 0.40f, 0.75f, 1.0f};
inline constexpr Engine::Color Social{0.72f, 0.27f, 0.0f, 1.0f};
inline constexpr Engine::Color Gold{1.0f, 0.84f, 0.0f, 1.0f};
inline constexpr Engine::Color Diamond{0.0f, 0.85f, 0.95f, 1.0f};
inline constexpr Engine::Color Locked{0.43f, 0.43f, 0.47f, 1.0f};
// Diamond amounts written on light panels.
inline constexpr Engine::Color DiamondInk{0.0f, 0.44f, 0.50f, 1.0f};
// Text on light fills.
inline constexpr Engine::Color Ink{0.15f, 0.15f, 0.18f, 1.0f};
// The smallest text size at the 1080 x 1920 reference, and the size of amounts.
inline constexpr int MinTextSize = 34;
inline constexpr int AmountTextSize = 64;
inline constexpr Engine::Color Dim{0.0f, 0.0f, 0.0f, 0.6f};
// The living room's walls.
inline constexpr Engine::Color WarmGrey{0.72f, 0.67f, 0.62f, 1.0f};

inline Engine::Color OfAspect(AspectType type) {
    switch (type) {
        case AspectType::Health: return Health;
        case AspectType::Career: return Career;
        case AspectType::Social: return Social;
        default: return Locked;
    }
}

namespace Detail {
inline float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
}  // namespace Detail

inline float Luminance(const Engine::Color& c) {
    return 0.2126f * Detail::Linear(c.r) + 0.7152f * Detail::Linear(c.g) + 0.0722f * Detail::Linear(c.b);
}

inline float Contrast(const Engine::Color& a, const Engine::Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The colour of a label on `fill`: white labels turn to ink on fills too light for white.
inline Engine::Color LabelOn(const Engine::Color& fill, const Engine::Color& wanted) {
    const bool white = wanted.r > 0.9f && wanted.g > 0.9f && wanted.b > 0.9f;
    if (!white || fill.a < 0.5f || Contrast(fill, Engine::Color(1.0f, 1.0f, 1.0f, 1.0f)) >= 4.5f) return wanted;
    return {Ink.r, Ink.g, Ink.b, wanted.a};
}

// The colour darkened by `amount` (0: unchanged, 1: black), for floors and outlines.
inline Engine::Color Darker(const Engine::Color& c, float amount) {
    const float k = 1.0f - amount;
    return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace Palette
