/*
 * Wraps the shared Localizer in static lookups: one follows the current language with its
 * fallback, the other two read the default table alone. Each call fetches the instance again, so
 * no table pointer is held here.
 */
#include "foundation/localization/T.h"

#include "foundation/localization/Localizer.h"

namespace {

const LocaleEntry* DefaultEntry(std::string_view key) {
    Localizer* localizer = Localizer::Instance();
    if (!localizer || !localizer->Default()) return nullptr;
    return localizer->Default()->Get(key);
}

}  // namespace

std::optional<std::string> T::_(std::string_view key) {
    Localizer* localizer = Localizer::Instance();
    if (!localizer) return std::nullopt;
    const LocaleEntry* entry = localizer->Get(key);
    if (!entry) return std::nullopt;
    // An entry without data gives an empty string, which callers can tell from the nullopt of a
    // missing key.
    return entry->data ? entry->data->text : std::string();
}

std::optional<std::string> T::_D(std::string_view key) {
    const LocaleEntry* entry = DefaultEntry(key);
    if (!entry) return std::nullopt;
    return entry->data ? entry->data->text : std::string();
}

Engine::Any T::D(std::string_view key) {
    const LocaleEntry* entry = DefaultEntry(key);
    return entry ? entry->Value() : Engine::Any();
}
