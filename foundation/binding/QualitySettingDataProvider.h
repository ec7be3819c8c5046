#pragma once
// QualitySettingDataProvider: lets the scene's binders show the engine's quality settings (the
// level and its shadow, anti-aliasing and resolution values) as static members.
#include "foundation/binding/StaticDataProvider.h"
#include "platform/render/QualitySettings.h"

class QualitySettingDataProvider : public StaticDataProvider {
public:
    std::optional<std::type_index> GetDataType() override;
};
