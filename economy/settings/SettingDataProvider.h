#pragma once
// SettingDataProvider: lets the scene's binders show the preference-backed settings (the sound,
// music and vibration switches and volumes, the launch and version counts, the prize wheel's
// counters) as static members of Vesk::Settings.
#include "economy/settings/Settings.h"
#include "foundation/binding/StaticDataProvider.h"

class SettingDataProvider : public StaticDataProvider {
public:
    std::optional<std::type_index> GetDataType() override;
};
