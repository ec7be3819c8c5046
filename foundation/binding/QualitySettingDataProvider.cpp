/*
 * Makes the render quality settings readable by name. The first block registers the accessors, and
 * the provider then gives that class as its data type, so bindings look up the members registered
 * here.
 */
#include "foundation/binding/QualitySettingDataProvider.h"

#include "platform/render/QualitySettings.h"
#include "platform/runtime/Reflection.h"

// The quality settings are registered here, next to the only code that exposes them by name.
ENGINE_REFLECT(Engine::Render::QualitySettings) {
    using Q = Engine::Render::QualitySettings;
    // The name is given by hand because the getter is called GetQualityLevel, not QualityLevel.
    reflect.Property("QualityLevel", &Q::GetQualityLevel, &Q::SetQualityLevel);
    ENGINE_PROPERTY(shadowDistance, SetShadowDistance);
    ENGINE_PROPERTY(shadowCascades, SetShadowCascades);
    ENGINE_PROPERTY(antiAliasing, SetAntiAliasing);
    ENGINE_PROPERTY(resolutionScale, SetResolutionScale);
    ENGINE_PROPERTY(shadowNearPlaneOffset, SetShadowNearPlaneOffset);
}

ENGINE_REFLECT(QualitySettingDataProvider) { reflect.Base<StaticDataProvider>(); }

std::optional<std::type_index> QualitySettingDataProvider::GetDataType() { return typeid(Engine::Render::QualitySettings); }
