#pragma once
// Tolvane::EventedPref<T>: an observable value that lives only in the engine's preference store
// under prefKey. Nothing is cached: every read goes to the store, so two holders of one key always
// agree.
//
// Contract:
// - value() is DoGetValue(): the store's value under prefKey, defaultValue when the key is absent
//   (or holds another kind, as the store's typed reads give).
// - SetValue(v) writes through DoSetValue and then notifies every subscriber, always (also when the
//   stored value does not change). The write reaches the file when the store is next saved (the
//   engine saves on pause and quit).
// - HasKey() tells whether the store holds prefKey, of any kind.
// - The change event is private; subscribers come and go through AddOnValueChanged and
//   RemoveOnValueChanged (Engine::Event rules: order of addition, duplicates called twice, removal
//   of the most recent occurrence).
// Kinds: EventedPrefInt (the integer), EventedPrefFloat (the float), EventedPrefString (the text),
// EventedPrefBool (an integer: 1 for true, 0 for false; a stored value above 0 reads true, and an
// absent key reads defaultValue).
// Serialised members, in this order: prefKey, defaultValue. Main thread only.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/runtime/Event.h"
#include "platform/storage/PlayerPrefs.h"

namespace Tolvane {

template <class T>
class EventedPref {
public:
    using Handler = Engine::Delegate<void()>;

    EventedPref() = default;
    EventedPref(std::string key, T def) : prefKey(std::move(key)), defaultValue(std::move(def)) {}
    virtual ~EventedPref() = default;

    T value() const { return DoGetValue(); }
    void SetValue(T val) {
        DoSetValue(std::move(val));
        OnValueChanged.Invoke();
    }
    operator T() const { return value(); }  // NOLINT: reads as the value, as callers expect

    virtual bool HasKey() const { return Engine::PlayerPrefs::HasKey(prefKey); }

    void AddOnValueChanged(Handler handler) { OnValueChanged.Add(std::move(handler)); }
    bool RemoveOnValueChanged(const Handler& handler) { return OnValueChanged.Remove(handler); }

    std::string prefKey;
    T defaultValue{};

protected:
    virtual T DoGetValue() const = 0;
    virtual void DoSetValue(T val) = 0;

private:
    Engine::Event<> OnValueChanged;
};

class EventedPrefInt : public EventedPref<std::int32_t> {
public:
    EventedPrefInt() = default;
    EventedPrefInt(std::string key, std::int32_t def) : EventedPref(std::move(key), def) {}

protected:
    std::int32_t DoGetValue() const override;
    void DoSetValue(std::int32_t val) override;
};

class EventedPrefFloat : public EventedPref<float> {
public:
    EventedPrefFloat() = default;
    EventedPrefFloat(std::string key, float def) : EventedPref(std::move(key), def) {}

protected:
    float DoGetValue() const override;
    void DoSetValue(float val) override;
};

class EventedPrefString : public EventedPref<std::string> {
public:
    EventedPrefString() = default;
    EventedPrefString(std::string key, std::string def) : EventedPref(std::move(key), std::move(def)) {}

protected:
    std::string DoGetValue() const override;
    void DoSetValue(std::string val) override;
};

class EventedPrefBool : public EventedPref<bool> {
public:
    EventedPrefBool() = default;
    EventedPrefBool(std::string key, bool def) : EventedPref(std::move(key), def) {}

protected:
    bool DoGetValue() const override;
    void DoSetValue(bool val) override;
};

}  // namespace Tolvane
