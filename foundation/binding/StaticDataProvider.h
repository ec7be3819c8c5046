#pragma once
// StaticDataProvider: the base of providers that expose the static members of a class (settings,
// configuration, fixed game values). There is no data object (GetData() is none), so bindings on it
// read static members; an instance member reads as none. The change event is never raised: such
// binders bind on enable or when their view rebinds them. Filter list: "default".
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"

class StaticDataProvider : public Engine::Behaviour, public IDataProvider {
public:
    ~StaticDataProvider() override;

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override = 0;
    Engine::Any GetData() override { return Engine::Any(); }
    const std::vector<std::string>& BindingFilters() const override;

    DataChangedEvent OnDataChangedEvent;

protected:
    StaticDataProvider();
    StaticDataProvider(const StaticDataProvider& other);
};
