#pragma once
// The game's one palette: every screen, room and stage takes its colours from here.
#include "economy/items/AspectType.h"
#include "platform/math/Color.h"

namespace Palette {

inline constexpr Engine::Color Health{0.30f, 0.69f, 0.31f, 1.0f};
inline constexpr Engine::Color Career{0.13f, 0.47f, 0.85f, 1.0f};
inline constexpr Engine::Color Social{0.96f, 0.55f, 0.13f, 1.0f};
inline constexpr Engine::Color Gold{1.0f, 0.84f, 0.0f, 1.0f};
inline constexpr Engine::Color Diamond{0.0f, 0.85f, 0.95f, 1.0f};
inline constexpr Engine::Color Locked{0.55f, 0.55f, 0.58f, 1.0f};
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

// The colour darkened by `amount` (0: unchanged, 1: black), for floors and outlines.
inline Engine::Color Darker(const Engine::Color& c, float amount) {
    const float k = 1.0f - amount;
    return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace Palette
