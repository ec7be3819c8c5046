#pragma once
// GlobalConfigDataProvider: lets the scene's binders show the global configuration asset
// (GlobalConfig::Instance(), its texts and rating settings). Filter list "default"; the asset
// does not change at run time, so the change event is never raised.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"

class GlobalConfigDataProvider : public Engine::Behaviour, public IDataProvider {
public:
    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { onDataChanged.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { onDataChanged.Remove(handler); }
    std::optional<std::type_index> GetDataType() override;
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

private:
    DataChangedEvent onDataChanged;
};
