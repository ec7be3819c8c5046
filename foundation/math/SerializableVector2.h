#pragma once
// Tolvane::SerializableVector2: the two floats of an engine 2D vector as a plain serialisable value
// (members x, y in this order), converting to and from Engine::Vector2 without loss.
#include "platform/math/Vector2.h"

namespace Tolvane {

struct SerializableVector2 {
    SerializableVector2() = default;
    SerializableVector2(const Engine::Vector2& v) : x(v.x), y(v.y) {}  // NOLINT: implicit by design

    Engine::Vector2 Vector2() const { return {x, y}; }
    operator Engine::Vector2() const { return {x, y}; }  // NOLINT: implicit by design

    float x = 0.0f;
    float y = 0.0f;
};

}  // namespace Tolvane
