#pragma once
// Tolvane::EventedValue<T>: a value holder that raises a parameterless change event when it is set.
// Model objects keep their observable state in these (unlock flags, visual levels, selections,
// appearance values, amounts in flight) and views subscribe to OnValueChanged.
//
// Contract:
// - SetValue(v): when checkEquals is true and v equals the stored value (T's own ==; a type
//   without == never counts as equal), nothing happens. Otherwise v is stored first and then every
//   subscriber is called in the order added. checkEquals is false by default, so a set notifies
//   also when the value does not change.
// - ForceSet stores and notifies whatever checkEquals says; SilentSet stores without notifying.
//   AddCallback adds a subscriber and returns this holder, for chaining.
// - OnValueChanged is an Engine::Event<>: a subscriber added twice is called twice, removal takes
//   away the most recent occurrence, and a notification runs over the subscribers as they were
//   when it began (additions and removals made meanwhile count from the next notification).
// - A subscriber that throws ends the notification: later subscribers are not called, the
//   exception reaches the code that set the value, and the new value stays stored.
// - Serialised members, in this order: checkEquals, _value. Subscribers are never serialised, and
//   copying a holder copies only those two members: the copy starts without subscribers, and
//   assigning one holder to another keeps the target's subscribers and notifies nobody (a loaded
//   record must not call the handlers of the objects that observed the record it was copied from).
// - Subscribers remove themselves when their component is disabled or destroyed; nothing removes
//   them automatically.
// Main thread only.
#include <concepts>
#include <cstdint>
#include <string>
#include <utility>

#include "foundation/math/SerializableDouble.h"
#include "platform/runtime/Event.h"

namespace Tolvane {

template <class T>
class EventedValue {
public:
    using Handler = Engine::Delegate<void()>;

    EventedValue() = default;
    explicit EventedValue(T initial) : _value(std::move(initial)) {}

    EventedValue(const EventedValue& other) : checkEquals(other.checkEquals), _value(other._value) {}
    EventedValue& operator=(const EventedValue& other) {
        checkEquals = other.checkEquals;
        _value = other._value;
        return *this;
    }
    virtual ~EventedValue() = default;

    const T& value() const { return _value; }
    void SetValue(T val) {
        if (checkEquals && Equal(_value, val)) return;
        ForceSet(std::move(val));
    }

    void ForceSet(T val) {
        _value = std::move(val);
        OnValueChanged.Invoke();
    }
    void SilentSet(T val) { _value = std::move(val); }

    EventedValue& AddCallback(Handler cb) {
        OnValueChanged.Add(std::move(cb));
        return *this;
    }

    operator const T&() const { return _value; }  // NOLINT: reads as the value, as callers expect

    bool checkEquals = false;
    T _value{};
    Engine::Event<> OnValueChanged;

private:
    static bool Equal(const T& a, const T& b) {
        if constexpr (std::equality_comparable<T>) {
            return static_cast<bool>(a == b);
        } else {
            return false;
        }
    }
};

class EventedBool : public EventedValue<bool> {
public:
    EventedBool() = default;
    explicit EventedBool(bool initial) : EventedValue(initial) {}
};

class EventedInt : public EventedValue<std::int32_t> {
public:
    EventedInt() = default;
    explicit EventedInt(std::int32_t initial) : EventedValue(initial) {}
};

class EventedLong : public EventedValue<std::int64_t> {
public:
    EventedLong() = default;
    explicit EventedLong(std::int64_t initial) : EventedValue(initial) {}
};

class EventedFloat : public EventedValue<float> {
public:
    EventedFloat() = default;
    explicit EventedFloat(float initial) : EventedValue(initial) {}
};

class EventedDouble : public EventedValue<double> {
public:
    EventedDouble() = default;
    explicit EventedDouble(double initial) : EventedValue(initial) {}
};

// On SerializableDouble; a plain double makes one with an empty text.
class EventedSDouble : public EventedValue<SerializableDouble> {
public:
    EventedSDouble() = default;
    explicit EventedSDouble(SerializableDouble initial) : EventedValue(std::move(initial)) {}
    explicit EventedSDouble(double initial) : EventedValue(SerializableDouble(initial)) {}
};

class EventedString : public EventedValue<std::string> {
public:
    EventedString() = default;
    explicit EventedString(std::string initial) : EventedValue(std::move(initial)) {}
};

}  // namespace Tolvane
