#pragma once
// Typed access to the values of a save file's dictionary.
//
// Get<T>(storage, key, defaultValue): defaultValue when the key is missing, otherwise
// To<T>(stored value). The default plays no part once a value is stored.
//
// To<T>(input):
// - a value that already is a T is returned as it is (secured numbers keep their key and bits);
// - an enumeration T: the input is converted to a 32-bit integer first, then to T;
// - numbers (32/64-bit integers, floats, doubles), booleans and texts convert among each other:
//   a floating value to an integer rounds half to even; a value outside the target's range, NaN
//   to an integer, or a text that does not read as the target (invariant number format; "True"
//   or "False" in any letter case for booleans) raises StorageConversionError; a number becomes
//   its shortest round-trip text, a boolean "True" or "False"; a boolean is 1 or 0, a number is
//   true when it is not 0;
// - null reads as the empty text for texts;
// - anything else must already be a T: a secured number, a colour, a vector or a record is not
//   converted, and a plain double is not a SecuredDouble. Otherwise StorageConversionError, which
//   the typed getters do not catch.
//
// The typed setters store the value boxed as exactly that kind.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "economy/storage/DictionaryDataStorage.h"
#include "economy/storage/StorageValue.h"

class StorageConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using StorageDictionaryStorage = DictionaryDataStorage<std::string, StorageValue>;

class CommonDataStorageExtension {
public:
    CommonDataStorageExtension() = delete;

    template <class T>
    static T To(const StorageValue& input) {
        if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(To<std::int32_t>(input));
        } else {
            return Convert(input, Tag<T>{});
        }
    }

    // `defaultValue` is unused once a value is stored; kept for the callers' symmetry.
    template <class T>
    static T To(const StorageValue& input, const T& /*defaultValue*/) {
        return To<T>(input);
    }

    template <class T>
    static T Get(const StorageDictionaryStorage& storage, std::string_view key, T defaultValue) {
        const StorageValue* value = storage.Find(key);
        if (value == nullptr) return defaultValue;
        return To<T>(*value);
    }

    static std::string GetString(const StorageDictionaryStorage& s, std::string_view key, std::string defaultValue);
    static void SetString(StorageDictionaryStorage& s, std::string_view key, std::string value);
    static std::int32_t GetInt(const StorageDictionaryStorage& s, std::string_view key, std::int32_t defaultValue);
    static void SetInt(StorageDictionaryStorage& s, std::string_view key, std::int32_t value);
    static Vesk::SecuredInt GetSecuredInt(const StorageDictionaryStorage& s, std::string_view key,
                                          Vesk::SecuredInt defaultValue);
    static void SetSecuredInt(StorageDictionaryStorage& s, std::string_view key, Vesk::SecuredInt value);
    static std::int64_t GetLong(const StorageDictionaryStorage& s, std::string_view key, std::int64_t defaultValue);
    static void SetLong(StorageDictionaryStorage& s, std::string_view key, std::int64_t value);
    static Vesk::SecuredLong GetSecuredLong(const StorageDictionaryStorage& s, std::string_view key,
                                            Vesk::SecuredLong defaultValue);
    static void SetSecuredLong(StorageDictionaryStorage& s, std::string_view key, Vesk::SecuredLong value);
    static float GetFloat(const StorageDictionaryStorage& s, std::string_view key, float defaultValue);
    static void SetFloat(StorageDictionaryStorage& s, std::string_view key, float value);
    static Vesk::SecuredFloat GetSecuredFloat(const StorageDictionaryStorage& s, std::string_view key,
                                              Vesk::SecuredFloat defaultValue);
    static void SetSecuredFloat(StorageDictionaryStorage& s, std::string_view key, Vesk::SecuredFloat value);
    static double GetDouble(const StorageDictionaryStorage& s, std::string_view key, double defaultValue);
    static void SetDouble(StorageDictionaryStorage& s, std::string_view key, double value);
    static Vesk::SecuredDouble GetSecuredDouble(const StorageDictionaryStorage& s, std::string_view key,
                                                Vesk::SecuredDouble defaultValue);
    static void SetSecuredDouble(StorageDictionaryStorage& s, std::string_view key, Vesk::SecuredDouble value);
    static bool GetBool(const StorageDictionaryStorage& s, std::string_view key, bool defaultValue);
    static void SetBool(StorageDictionaryStorage& s, std::string_view key, bool value);
    static Engine::Color GetColor(const StorageDictionaryStorage& s, std::string_view key, Engine::Color defaultValue);
    static void SetColor(StorageDictionaryStorage& s, std::string_view key, Engine::Color value);
    static Engine::Vector2 GetVector2(const StorageDictionaryStorage& s, std::string_view key,
                                      Engine::Vector2 defaultValue);
    static void SetVector2(StorageDictionaryStorage& s, std::string_view key, Engine::Vector2 value);
    static Engine::Vector3 GetVector3(const StorageDictionaryStorage& s, std::string_view key,
                                      Engine::Vector3 defaultValue);
    static void SetVector3(StorageDictionaryStorage& s, std::string_view key, Engine::Vector3 value);

    // A debug dump: one line per entry, "{key}  =>  ({kind}) {value}", joined by "\n" (the kind is
    // empty for null).
    static std::string DetailDescription(const StorageDictionaryStorage& storage);

private:
    template <class T>
    struct Tag {};

    static std::string Convert(const StorageValue& v, Tag<std::string>);
    static std::int32_t Convert(const StorageValue& v, Tag<std::int32_t>);
    static std::int64_t Convert(const StorageValue& v, Tag<std::int64_t>);
    static float Convert(const StorageValue& v, Tag<float>);
    static double Convert(const StorageValue& v, Tag<double>);
    static bool Convert(const StorageValue& v, Tag<bool>);

    // Kinds that are never converted.
    template <class T>
    static T Convert(const StorageValue& v, Tag<T>) {
        if (const T* exact = std::get_if<T>(&v)) return *exact;
        throw Mismatch(v, Engine::TypeName<T>());
    }

    static StorageConversionError Mismatch(const StorageValue& v, std::string_view target);
};
