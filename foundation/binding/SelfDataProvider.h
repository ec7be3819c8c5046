#pragma once
// SelfDataProvider<Self>: the IDataProvider members of a view that provides itself to its
// binders, written once: the change event with its handlers' add and remove, Self as the data
// type, Self (boxed) as the data, and Raise(flags) to tell the binders what changed. Self still
// lists its own BindingFilters() and registers its bindable members in its ENGINE_REFLECT block
// (with reflect.Implements<IDataProvider>()).
//
//   class GeneratorView : public Engine::Behaviour, public SelfDataProvider<GeneratorView> { ... };
#include <cstdint>
#include <optional>
#include <typeindex>
#include <typeinfo>

#include "foundation/binding/BindableObjects.h"
#include "foundation/binding/IDataProvider.h"

template <class Self>
class SelfDataProvider : public IDataProvider {
public:
    DataChangedEvent OnDataChangedEvent;

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return std::type_index(typeid(Self)); }
    Engine::Any GetData() override { return BindableObjects::Box(static_cast<Self*>(this)); }

protected:
    void Raise(std::int32_t flags) { OnDataChangedEvent.Invoke(this, flags, BindableObjects::Box(static_cast<Self*>(this))); }
};
