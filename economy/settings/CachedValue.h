#pragma once
// CachedValue<T>: a value read once through a getter and then served from a cache; every set
// caches the value and calls the setter at once, also when it equals the cached value.
// Reset() forgets the cache, so that the next read calls the getter again (a change made behind
// the cache's back is not seen before that).
//
// KeyedValue<T>: a CachedValue bound to one preference key, with a getter taking (key, default)
// and a setter taking (key, value).
#include <functional>
#include <string>
#include <utility>

namespace Vesk {

template <class T>
class CachedValue {
public:
    CachedValue(std::function<T()> getter, std::function<void(const T&)> setter)
        : getter(std::move(getter)), setter(std::move(setter)) {}

    const T& Value() {
        if (!hasValue) {
            _value = getter();
            hasValue = true;
        }
        return _value;
    }

    void SetValue(T value) {
        _value = std::move(value);
        hasValue = true;
        setter(_value);
    }

    void Reset() { hasValue = false; }

private:
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    bool hasValue = false;
    T _value{};
};

template <class T>
class KeyedValue : public CachedValue<T> {
public:
    KeyedValue(std::string key, std::function<T(const std::string&, const T&)> getter,
               std::function<void(const std::string&, const T&)> setter, T defaultValue)
        : CachedValue<T>([key, getter, defaultValue] { return getter(key, defaultValue); },
                         [key, setter](const T& value) { setter(key, value); }) {}
};

}  // namespace Vesk
