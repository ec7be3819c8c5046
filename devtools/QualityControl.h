#pragma once
// QualityControl: the quality panel of the developer canvas. The engine's quality settings have
// no reflection of their own; their property list (QualitySettings::Properties) stands in for
// their public static properties.
// When enabled: shows the level, sets alphaSlider to the alpha of the panel's own graphic, logs
// the shadow settings and one line listing every property as "\t{0} ({1}) = {2}\n".
// ShowLevel: currentLevel shows the current level's name, then every QualitySettingProperty below
// the panel (inactive ones included) rebuilds its control. Increase/DecreaseQualityLevel step the
// level and show it. OnSliderChanged(value) makes value the alpha of the panel's graphic.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class QualityControl : public Engine::Behaviour {
public:
    using Property = Engine::Render::QualitySettings::PropertyInfo;

    Engine::Ref<Engine::UI::Text> currentLevel;
    Engine::Ref<Engine::UI::Slider> alphaSlider;

    void ShowLevel();
    void IncreaseQualityLevel();
    void DecreaseQualityLevel();
    void OnSliderChanged(float value);
    void LogShadowSettings();

    static const std::vector<Property>& Properties();
    static std::vector<const Property*> EnumProperties();
    static const Property* GetProperty(const std::string& name);
    // The kind as the log and the rows name it ("Single", "Int32", "Boolean", or the enum's name).
    static std::string TypeNameOf(const Property& property);
    // The current value as text (an enum by name).
    static std::string ValueText(const Property& property);

protected:
    void OnEnable() override;
};
