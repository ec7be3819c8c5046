#pragma once
// Light: a light source as data for the back end (type, colour, intensity, range, spot angle,
// shadows, their resolution and strength, render mode).
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace Engine::Render {

enum class LightType { Spot, Directional, Point, Area };
enum class LightShadows { None, Hard, Soft };
enum class LightRenderMode { Auto, ForcePixel, ForceVertex };
// FromQualitySettings follows the quality settings' shadow resolution.
enum class LightShadowResolution { FromQualitySettings, Low, Medium, High, VeryHigh };

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    LightShadowResolution shadowResolution = LightShadowResolution::FromQualitySettings;
    LightRenderMode renderMode = LightRenderMode::Auto;
};

}  // namespace Engine::Render
