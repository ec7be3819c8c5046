/*
 * Shows the current quality level, lets buttons step it and a slider set a graphic's opacity, and
 * writes the settings to the log. Property descriptions and values come from the engine's
 * QualitySettings; this class keeps no copy, so each display or log line reads them anew. Values
 * arrive as doubles whatever their kind, and ValueText turns them back into text by kind. Each
 * level change has to be followed by ShowLevel, which refreshes the label and the property rows.
 */
#include "devtools/QualityControl.h"

#include "devtools/QualitySettingProperty.h"
#include "foundation/logging/Logger.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Light.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/Graphic.h"

ENGINE_REFLECT(QualityControl) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(currentLevel);
    ENGINE_FIELD(alphaSlider);
    ENGINE_METHOD(IncreaseQualityLevel);
    ENGINE_METHOD(DecreaseQualityLevel);
    ENGINE_METHOD(OnSliderChanged);
}

using Engine::Render::QualitySettings;

namespace {

// The value serves as a position in the list of names, so 1 gives the second name. A value beyond
// the list is written as a number instead.
std::string EnumName(const QualityControl::Property& property, double value) {
    const auto index = static_cast<std::size_t>(value);
    return value >= 0 && index < property.enumNames.size() ? property.enumNames[index] : Engine::Format("{0}", value);
}

// None is also the answer for a value that has no case here; the two functions below treat Auto
// and FromQualitySettings in the same way.
const char* LightShadowsName(Engine::Render::LightShadows shadows) {
    switch (shadows) {
        case Engine::Render::LightShadows::Hard: return "Hard";
        case Engine::Render::LightShadows::Soft: return "Soft";
        default: return "None";
    }
}

const char* RenderModeName(Engine::Render::LightRenderMode mode) {
    switch (mode) {
        case Engine::Render::LightRenderMode::ForcePixel: return "ForcePixel";
        case Engine::Render::LightRenderMode::ForceVertex: return "ForceVertex";
        default: return "Auto";
    }
}

const char* LightResolutionName(Engine::Render::LightShadowResolution resolution) {
    switch (resolution) {
        case Engine::Render::LightShadowResolution::Low: return "Low";
        case Engine::Render::LightShadowResolution::Medium: return "Medium";
        case Engine::Render::LightShadowResolution::High: return "High";
        case Engine::Render::LightShadowResolution::VeryHigh: return "VeryHigh";
        default: return "FromQualitySettings";
    }
}

}  // namespace

const std::vector<QualityControl::Property>& QualityControl::Properties() { return QualitySettings::Properties(); }

// The pointers refer to elements of the engine's own list, so they are valid only as long as that
// list is not changed.
std::vector<const QualityControl::Property*> QualityControl::EnumProperties() {
    std::vector<const Property*> result;
    for (const Property& p : Properties()) {
        if (p.kind == QualitySettings::PropertyKind::Enum) result.push_back(&p);
    }
    return result;
}

const QualityControl::Property* QualityControl::GetProperty(const std::string& name) {
    return QualitySettings::FindProperty(name);
}

// Numbers and booleans get the .NET type names, while an enum brings its own type name with the
// property.
std::string QualityControl::TypeNameOf(const Property& property) {
    switch (property.kind) {
        case QualitySettings::PropertyKind::Int: return "Int32";
        case QualitySettings::PropertyKind::Float: return "Single";
        case QualitySettings::PropertyKind::Bool: return "Boolean";
        case QualitySettings::PropertyKind::Enum: return property.enumType;
    }
    return {};
}

std::string QualityControl::ValueText(const Property& property) {
    // A property whose value cannot be read counts as 0 and so appears as "False", as zero or as
    // the first name of its enum.
    const double value = QualitySettings::GetProperty(property.name).value_or(0.0);
    switch (property.kind) {
        case QualitySettings::PropertyKind::Bool: return value != 0.0 ? "True" : "False";
        case QualitySettings::PropertyKind::Enum: return EnumName(property, value);
        // The cast drops the double type, so that whole numbers are formatted as integers.
        case QualitySettings::PropertyKind::Int: return Engine::Format("{0}", static_cast<int>(value));
        // Narrowed to float before formatting, because a float such as 0.1 carries extra digits
        // once widened to double.
        case QualitySettings::PropertyKind::Float: return Engine::Format("{0}", static_cast<float>(value));
    }
    return {};
}

void QualityControl::OnEnable() {
    ShowLevel();
    Engine::UI::Graphic* graphic = GetComponent<Engine::UI::Graphic>();
    // Here the graphic's alpha sets the slider, the reverse of OnSliderChanged, so that the slider
    // starts at the opacity in use. Both the slider and a graphic on this object are needed.
    if (Engine::UI::Slider* slider = alphaSlider.Get(); slider && graphic) slider->SetValue(graphic->color().a);
    LogShadowSettings();
    std::string line = "Quality Settings Properties: \n";
    for (const Property& p : Properties()) {
        line += "\t" + Engine::Format("{0} ({1}) = {2}", p.name, TypeNameOf(p), ValueText(p)) + "\n";
    }
    // The collected text is passed as an argument, not as the format, so braces in a name or value
    // are not read as placeholders.
    Logger::Log<QualityControl>("{0}", line);
}

void QualityControl::ShowLevel() {
    if (Engine::UI::Text* label = currentLevel.Get()) {
        const auto& names = QualitySettings::names();
        // The cast to an unsigned type turns a negative level into a very large one, so the single
        // comparison below covers both ends and the label is left blank.
        const auto level = static_cast<std::size_t>(QualitySettings::GetQualityLevel());
        label->SetText(level < names.size() ? names[level] : std::string());
    }
    // The rows hold values that depend on the level, so they are rebuilt even when no label is
    // set; inactive rows are included and are up to date when shown.
    for (QualitySettingProperty* row : GetComponentsInChildren<QualitySettingProperty>(true)) row->Rebuild();
}

void QualityControl::IncreaseQualityLevel() {
    // The engine's level changes first, since ShowLevel reads it back instead of being told the
    // new one. The engine therefore also decides what happens at the highest level.
    QualitySettings::IncreaseQualityLevel();
    ShowLevel();
}

void QualityControl::DecreaseQualityLevel() {
    QualitySettings::DecreaseQualityLevel();
    ShowLevel();
}

void QualityControl::OnSliderChanged(float value) {
    Engine::UI::Graphic* graphic = GetComponent<Engine::UI::Graphic>();
    if (!graphic) return;
    // The whole colour is read, changed in its alpha and written back, which keeps red, green and
    // blue as they were.
    Engine::Color color = graphic->color();
    color.a = value;
    graphic->SetColor(color);
}

void QualityControl::LogShadowSettings() {
    // Looks each setting up by name and gives empty text for a name the engine does not list, so
    // the log line is still written with a gap in that place.
    auto text = [](const char* name) {
        const Property* p = QualitySettings::FindProperty(name);
        return p ? ValueText(*p) : std::string();
    };
    Logger::Log<QualityControl>(
        "Shadowmask mode: {0}, shadows: {1}, shadow resolution: {2}, shadow projection: {3}, shadow distance: {4}, "
        "shadow cascades: {5}, shadow near plane offset: {6}",
        text("shadowmaskMode"), text("shadows"), text("shadowResolution"), text("shadowProjection"),
        text("shadowDistance"), text("shadowCascades"), text("shadowNearPlaneOffset"));
    // Lights have shadow settings of their own besides the global ones, so each light gets its own
    // line, inactive lights included.
    for (Engine::Render::Light* light : FindObjectsOfType<Engine::Render::Light>(true)) {
        Logger::Log<QualityControl>("Light {0}: render mode: {1}, shadows: {2}, shadow resolution: {3}, shadow strength: {4}",
                                    light->sceneObject()->name(), RenderModeName(light->renderMode),
                                    LightShadowsName(light->shadows), LightResolutionName(light->shadowResolution),
                                    light->shadowStrength);
    }
}
