#pragma once
// ConfigurationDataProvider: lets the scene's binders show Configuration's static properties
// (the game mode, the chosen character, the world-switch flags). No data object; never raises
// its change event: binders bind on enable or when their view rebinds them.
#include "foundation/binding/StaticDataProvider.h"

class ConfigurationDataProvider : public StaticDataProvider {
public:
    std::optional<std::type_index> GetDataType() override;
};
