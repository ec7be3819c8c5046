#pragma once
// ConstantDataProvider: lets the scene's binders show the fixed values of Constants (the offline
// bonus factors and durations, the evolve bonus) as static members. No data object; never
// raises its change event.
#include "foundation/binding/StaticDataProvider.h"

class ConstantDataProvider : public StaticDataProvider {
public:
    std::optional<std::type_index> GetDataType() override;
};
