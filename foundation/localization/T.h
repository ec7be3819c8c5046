#pragma once
// T: the translation lookups of code, from anywhere on the main thread once Localizer is started
// (the first lookup starts it when the launcher has not).
// - _(key): the text of the key's entry in the current language, else in English; none when
//   neither table has the key. The entry's text is returned whatever its kind (an asset entry
//   gives its usually empty text, not the asset).
// - _D(key): the text of the key's entry in English only, or none.
// - D(key): the typed value (BindingData::Value) of the key's entry in English only; empty when
//   absent.
// All three give none when the localisation asset cannot be loaded.
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Any.h"

class T {
public:
    T() = delete;

    static std::optional<std::string> _(std::string_view key);
    static std::optional<std::string> _D(std::string_view key);
    static Engine::Any D(std::string_view key);
};
