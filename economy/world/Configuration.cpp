#include "economy/world/Configuration.h"

#include <string>

#include "economy/settings/CachedValue.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

Vesk::KeyedValue<std::int32_t> MakeIntPref(std::string_view key) {
    return Vesk::KeyedValue<std::int32_t>(
        std::string(key), [](const std::string& k, const std::int32_t& d) { return Engine::PlayerPrefs::GetInt(k, d); },
        [](const std::string& k, const std::int32_t& v) { Engine::PlayerPrefs::SetInt(k, v); }, -1);
}

Vesk::KeyedValue<std::int32_t>& ModePref() {
    static Vesk::KeyedValue<std::int32_t> value = MakeIntPref(Configuration::GameModeKey);
    return value;
}

Vesk::KeyedValue<std::int32_t>& GenderPref() {
    static Vesk::KeyedValue<std::int32_t> value = MakeIntPref(Configuration::SelectedGenderKey);
    return value;
}

}  // namespace

GameMode Configuration::GameMode() { return static_cast<::GameMode>(ModePref().Value()); }
void Configuration::SetGameMode(::GameMode mode) { ModePref().SetValue(static_cast<std::int32_t>(mode)); }
std::int32_t Configuration::SelectedGender() { return GenderPref().Value(); }
void Configuration::SetSelectedGender(std::int32_t gender) { GenderPref().SetValue(gender); }

void Configuration::ResetForTests() {
    ModePref().Reset();
    GenderPref().Reset();
}
