#pragma once
// QualitySettings: the device's graphics quality as data the back end applies.
//
// Levels by name: "Very Low", "Low", "Medium", "High", "Very High", "Ultra"; the current index
// starts at 3 ("High"). SetQualityLevel(index) clamps into the list and applies that level's
// preset of the properties below; IncreaseQualityLevel/DecreaseQualityLevel move by one and stop
// at the ends. Each property can also be set on its own afterwards.
//
// Properties by name (the developer panel lists and edits them): "shadowDistance" (float),
// "shadowCascades" (int: 0, 2 or 4), "antiAliasing" (int: 0, 2, 4 or 8), "pixelLightCount" (int),
// "vSyncCount" (int), "lodBias" (float), "resolutionScale" (float: the fraction of the screen's
// resolution the scene is drawn at), "softParticles" (bool). GetProperty/SetProperty by name read
// and write them as numbers (a bool as 0 or 1); an unknown name gives std::nullopt and sets
// nothing (false).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Render {

class QualitySettings {
public:
    QualitySettings() = delete;

    enum class PropertyKind { Int, Float, Bool };
    struct PropertyInfo {
        std::string name;
        PropertyKind kind;
    };

    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    static void SetQualityLevel(int index);
    static void IncreaseQualityLevel();
    static void DecreaseQualityLevel();

    static float shadowDistance();
    static void SetShadowDistance(float value);
    static int shadowCascades();
    static void SetShadowCascades(int value);
    static int antiAliasing();
    static void SetAntiAliasing(int value);
    static float resolutionScale();
    static void SetResolutionScale(float value);

    static const std::vector<PropertyInfo>& Properties();
    static std::optional<double> GetProperty(std::string_view name);
    static bool SetProperty(std::string_view name, double value);

    static void ResetForTests();
};

}  // namespace Engine::Render
