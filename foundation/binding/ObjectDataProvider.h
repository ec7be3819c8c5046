#pragma once
// ObjectDataProvider: provides one engine object (an asset, a component) chosen in the scene or
// set by code.
//
// Data() is the object; SetData stores it and raises (this, 0xFFFF, the new data). The data type
// is the object's run-time class, none while there is no object (or it was destroyed), so binders
// that initialise before an object is set build no chains. Filter list: "default".
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class ObjectDataProvider : public Engine::Behaviour, public IDataProvider {
public:
    ObjectDataProvider();
    ObjectDataProvider(const ObjectDataProvider& other);
    ~ObjectDataProvider() override;

    Engine::Ref<Engine::Object> data;

    Engine::Ref<Engine::Object> Data() const { return data; }
    void SetData(Engine::Ref<Engine::Object> value);

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override;
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

    DataChangedEvent OnDataChangedEvent;
};
