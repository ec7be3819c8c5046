#pragma once
// Light: a light source as data for the back end (type, colour, intensity, range, spot angle,
// shadows).
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace Engine::Render {

enum class LightType { Spot, Directional, Point, Area };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
};

}  // namespace Engine::Render
