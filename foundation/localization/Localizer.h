#pragma once
// Localizer: the process's translation tables ("Localization/Localizer" in the resources folder),
// the current language and the switch between languages.
//
// Start (first use of Instance(), or Initialize() from the launcher):
// 1. the asset is loaded and kept; the current language is English and Default = Current = the
//    English resource (an error is logged when the tables have none: every lookup then relies on
//    the current language alone);
// 2. the device language is chosen when supported; otherwise the device language with
//    ChineseTraditional read as ChineseSimplified, when that is supported; otherwise English.
//    The stored language preference takes no part (PersistSetting is false).
// The choice goes through SetLanguage, so starting also stores the preference, raises
// EventType::LanguageChanged and logs "Set language {0}".
//
// SetLanguage(language):
// - unsupported: error "[Localizer] Language {0} not supported" (the enumeration name); nothing
//   changes;
// - otherwise, in this order: Current = the first resource of that language; the language's value
//   is stored as an integer under "__current_language__" in the preference store; the current
//   language is set; EventType::LanguageChanged is dispatched on the global bus with no payload;
//   "[Localizer] Set language {0}" is logged. Setting the current language again repeats it all.
//
// Get(key): the entry in Current, else in Default, else none. Keys compare ordinally.
//
// Instance() is null (with an error) when the asset cannot be loaded; it is loaded again on the
// next use after the resources registry was reset. Main thread only; not guarded.
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/localization/LocaleResource.h"
#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/runtime/SystemLanguage.h"

class Localizer : public Engine::Asset {
public:
    static constexpr bool PersistSetting = false;
    static constexpr std::string_view LanguagePrefKey = "__current_language__";
    static constexpr std::string_view ResourceName = "Localization/Localizer";

    Localizer();
    Localizer(const Localizer& other);
    ~Localizer() override;

    // The supported languages, one resource each, English among them.
    std::vector<Engine::Ref<LocaleResource>> resources;

    static Localizer* Instance();
    static void Initialize();

    Engine::SystemLanguage Language() const { return _language; }
    void SetLanguage(Engine::SystemLanguage language);

    std::vector<Engine::SystemLanguage> SupportedLanguages() const;
    bool Supported(Engine::SystemLanguage language) const { return Get(language) != nullptr; }
    LocaleResource* Get(Engine::SystemLanguage language) const;
    const LocaleEntry* Get(std::string_view key) const;

    LocaleResource* Default() const { return default_.Get(); }
    void SetDefault(LocaleResource* resource) { default_ = resource; }
    LocaleResource* Current() const { return current_.Get(); }
    void SetCurrent(LocaleResource* resource) { current_ = resource; }

    // The stored preference (0 when absent); nothing in the game reads it.
    static std::int32_t PrefLanguage();
    static void SetPrefLanguage(std::int32_t language);

private:
    void Init();

    static inline Engine::Ref<Localizer> _instance;
    Engine::Ref<LocaleResource> default_;
    Engine::Ref<LocaleResource> current_;
    Engine::SystemLanguage _language = Engine::SystemLanguage::English;
};
