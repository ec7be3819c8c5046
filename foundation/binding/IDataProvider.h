#pragma once
// IDataProvider: the one contract through which views, popups and model adapters publish data for
// the scene's data binders (DataBinder).
//
// - BindingFilters() names the provider's change filters; bit i of a change mask stands for the
//   name at index i (DataProviderExtension::GetFilters builds masks from names). DataBinder::FlagAll
//   (0xFFFF) or -1 reach every binder.
// - The change event is raised by the provider itself with (this provider, mask, data); binders
//   re-read GetData() when the mask meets theirs, so GetData() must stay cheap.
// - GetDataType() is the type whose members bindings read: the data object's type, or a class
//   whose static members a static provider exposes; none when there is nothing to read.
// - GetData() is the current data object (none for static providers). Objects are passed as
//   pointers made with BindableObjects::Box, plain values (a float, a bool) as themselves.
//
// DataChangedEvent is the event type providers keep. Its subscriptions belong to one instance: a
// copy (Instantiate clones components by copying) starts with no handlers, so a cloned view never
// calls the binders of the original.
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/runtime/Any.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/Event.h"

class IDataProvider;

using DataChangedHandler = Engine::Delegate<void(IDataProvider*, std::int32_t, const Engine::Any&)>;

class DataChangedEvent : public Engine::Event<IDataProvider*, std::int32_t, const Engine::Any&> {
public:
    DataChangedEvent() = default;
    DataChangedEvent(const DataChangedEvent&) : Event() {}
    DataChangedEvent& operator=(const DataChangedEvent&) { return *this; }
};

class IDataProvider {
public:
    virtual ~IDataProvider() = default;

    virtual void AddOnDataChangedEvent(const DataChangedHandler& handler) = 0;
    virtual void RemoveOnDataChangedEvent(const DataChangedHandler& handler) = 0;
    virtual std::optional<std::type_index> GetDataType() = 0;
    virtual Engine::Any GetData() = 0;
    virtual const std::vector<std::string>& BindingFilters() const = 0;
};
