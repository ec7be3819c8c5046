#pragma once
// ScriptDataProvider: exposes the static members of a class named in the scene by its full dotted
// name ("Vesk.Settings"). The name is looked up in the reflection registry at each GetDataType()
// call; an unknown name gives no type. No data object; filter list "default"; never raises.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"

class ScriptDataProvider : public Engine::Behaviour, public IDataProvider {
public:
    ScriptDataProvider();
    ScriptDataProvider(const ScriptDataProvider& other);
    ~ScriptDataProvider() override;

    std::string type;

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override;
    Engine::Any GetData() override { return Engine::Any(); }
    const std::vector<std::string>& BindingFilters() const override;

    DataChangedEvent OnDataChangedEvent;
};
