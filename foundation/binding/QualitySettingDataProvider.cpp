#include "foundation/binding/QualitySettingDataProvider.h"

#include "platform/render/QualitySettings.h"
#include "platform/runtime/Reflection.h"

// The quality settings are registered here, next to the only code that exposes them by name.
ENGINE_REFLECT(Engine::Render::QualitySettings) {
    using Q = Engine::Render::QualitySettings;
    reflect.Property("QualityLevel", &Q::GetQualityLevel, &Q::SetQualityLevel);
    reflect.Property("shadowDistance", &Q::shadowDistance, &Q::SetShadowDistance);
    reflect.Property("shadowCascades", &Q::shadowCascades, &Q::SetShadowCascades);
    reflect.Property("antiAliasing", &Q::antiAliasing, &Q::SetAntiAliasing);
    reflect.Property("resolutionScale", &Q::resolutionScale, &Q::SetResolutionScale);
    reflect.Property("shadowNearPlaneOffset", &Q::shadowNearPlaneOffset, &Q::SetShadowNearPlaneOffset);
}

ENGINE_REFLECT(QualitySettingDataProvider) { reflect.Base<StaticDataProvider>(); }

std::optional<std::type_index> QualitySettingDataProvider::GetDataType() { return typeid(Engine::Render::QualitySettings); }
