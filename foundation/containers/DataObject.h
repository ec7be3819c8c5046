#pragma once
// Tolvane::DataObject: a text-keyed bag of values of any type. SetObject stores or replaces;
// GetObject<T> gives the stored value when the key exists and holds exactly a T, else the default.
#include <map>
#include <optional>
#include <string>

#include "platform/runtime/Any.h"

namespace Tolvane {

class DataObject {
public:
    void SetObject(const std::string& s, Engine::Any value) { dict[s] = std::move(value); }

    template <class T>
    std::optional<T> GetObject(const std::string& s, std::optional<T> defaultValue = std::nullopt) const {
        auto found = dict.find(s);
        if (found == dict.end()) return defaultValue;
        if (const T* typed = found->second.TryGet<T>()) return *typed;
        return defaultValue;
    }

private:
    std::map<std::string, Engine::Any> dict;
};

}  // namespace Tolvane
