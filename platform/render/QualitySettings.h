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
// resolution the scene is drawn at), "softParticles" (bool), "shadows" (enum ShadowQuality),
// "shadowResolution" (enum ShadowResolution), "shadowmaskMode" (enum ShadowmaskMode),
// "shadowProjection" (enum ShadowProjection), "shadowNearPlaneOffset" (float) and the read-only
// "activeColorSpace" (enum ColorSpace: the back end draws in gamma space). GetProperty/SetProperty
// by name read and write them as numbers (a bool as 0 or 1, an enum as its value); an unknown name
// gives std::nullopt and sets nothing (false), a read-only property sets nothing (false). Properties() lists
// them with their kind, the names of an enum's values (value = position) and whether they can be
// written: the developer panel's stand-in for reflecting over the settings' static properties.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/GlobalState.h"

namespace Engine::Render {

class QualitySettings {
public:
    QualitySettings() = delete;

    enum class PropertyKind { Int, Float, Bool, Enum };
    struct PropertyInfo {
        std::string name;
        PropertyKind kind;
        // The enum's type name and the names of its values in value order; empty otherwise.
        std::string enumType;
        std::vector<std::string> enumNames;
        bool writable = true;
    };

    enum class ShadowQuality { Disable, HardOnly, All };
    enum class ShadowResolution { Low, Medium, High, VeryHigh };
    enum class ShadowmaskMode { Shadowmask, DistanceShadowmask };
    enum class ShadowProjection { CloseFit, StableFit };
    enum class ColorSpace { Gamma, Linear };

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
    static ShadowQuality shadows();
    static void SetShadows(ShadowQuality value);
    static ShadowResolution shadowResolution();
    static void SetShadowResolution(ShadowResolution value);
    static ShadowmaskMode shadowmaskMode();
    static void SetShadowmaskMode(ShadowmaskMode value);
    static ShadowProjection shadowProjection();
    static void SetShadowProjection(ShadowProjection value);
    static float shadowNearPlaneOffset();
    static void SetShadowNearPlaneOffset(float value);
    static ColorSpace activeColorSpace() { return ColorSpace::Gamma; }
    static const PropertyInfo* FindProperty(std::string_view name);

    static const std::vector<PropertyInfo>& Properties();
    static std::optional<double> GetProperty(std::string_view name);
    static bool SetProperty(std::string_view name, double value);

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;
};

}  // namespace Engine::Render
