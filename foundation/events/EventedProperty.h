#pragma once
// Tolvane::EventedProperty<T>: an observable value kept elsewhere and reached through a getter
// and a setter, for state that already has an owner.
//
// Contract:
// - value() is the getter's result, or a default T when there is no getter.
// - SetValue(v) passes v to the setter when there is one and then notifies every subscriber,
//   always (also without a setter, and when the value does not change).
// - Get(gt) and Set(st) replace the getter or the setter and return this object, for chaining.
// - The change event is private; subscribers come and go through AddOnValueChanged and
//   RemoveOnValueChanged (Engine::Event rules).
// Main thread only.
#include <functional>
#include <utility>

#include "platform/runtime/Event.h"

namespace Tolvane {

template <class T>
class EventedProperty {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    using Handler = Engine::Delegate<void()>;

    EventedProperty() = default;
    EventedProperty(Getter gt, Setter st) : _getter(std::move(gt)), _setter(std::move(st)) {}

    EventedProperty& Get(Getter gt) {
        _getter = std::move(gt);
        return *this;
    }
    EventedProperty& Set(Setter st) {
        _setter = std::move(st);
        return *this;
    }

    T value() const { return _getter ? _getter() : T{}; }
    void SetValue(T val) {
        if (_setter) _setter(std::move(val));
        OnValueChanged.Invoke();
    }

    void AddOnValueChanged(Handler handler) { OnValueChanged.Add(std::move(handler)); }
    bool RemoveOnValueChanged(const Handler& handler) { return OnValueChanged.Remove(handler); }

private:
    Getter _getter;
    Setter _setter;
    Engine::Event<> OnValueChanged;
};

}  // namespace Tolvane
