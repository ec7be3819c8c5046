#pragma once
// Shared values held in data assets, and references that read either a constant or such a value.
//
// - ScriptableValue<T>::Value() returns the stored value; SetValue stores it and raises
//   OnValueChanged on every set, equal or not.
// - ValueReference<T, K>::Value(): `constant` when `useConstant`, else the referenced asset's value;
//   without a referenced asset, T's default value.
#include <string>

#include "components/data/DataInterfaces.h"
#include "foundation/math/SerializableDouble.h"
#include "platform/assets/Asset.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace Tolvane::DataArchitecture {

template <class T = void>
class ScriptableValue;

template <>
class ScriptableValue<void> : public Engine::Asset, public IEvent {
public:
    Engine::Event<> OnValueChanged;

    Engine::Event<>& OnMainEvent() override { return OnValueChanged; }
    void InvokeMainEvent() override { OnValueChanged.Invoke(); }
};

template <class T>
class ScriptableValue : public ScriptableValue<void> {
public:
    using ValueType = T;

    virtual T Value() const { return _value; }
    virtual void SetValue(T value) {
        _value = std::move(value);
        OnValueChanged.Invoke();
    }

    T _value{};
};

class DoubleValue : public ScriptableValue<SerializableDouble> {};
class FloatValue : public ScriptableValue<float> {};
class IntValue : public ScriptableValue<int> {};
class ObjectValue : public ScriptableValue<Engine::Ref<Engine::Object>> {};
class StringValue : public ScriptableValue<std::string> {};

template <class T = void, class K = void>
class ValueReference;

template <>
class ValueReference<void, void> {
public:
    virtual ~ValueReference() = default;
};

template <class T, class K>
class ValueReference : public ValueReference<void, void> {
public:
    bool useConstant = false;
    T constant{};
    Engine::Ref<K> reference;

    T Value() const {
        if (useConstant) return constant;
        if (const K* value = reference.Get()) return value->Value();
        return T{};
    }
};

class DoubleReference : public ValueReference<SerializableDouble, DoubleValue> {};
class FloatReference : public ValueReference<float, FloatValue> {};
class IntReference : public ValueReference<int, IntValue> {};
class StringReference : public ValueReference<std::string, StringValue> {};
class ObjectReference : public ValueReference<Engine::Ref<Engine::Object>, ObjectValue> {};

}  // namespace Tolvane::DataArchitecture
