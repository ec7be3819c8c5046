/*
 * Owns the shared language state: Instance() loads the tables on first use, Init() picks a start
 * language, and SetLanguage() carries out each switch and announces it. Key lookups go through the
 * current table and then the default one, so both are set before the first announcement is made.
 * Text lookups elsewhere reach the tables through Instance().
 */
#include "foundation/localization/Localizer.h"

#include "foundation/events/EventDispatcher.h"
#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"
#include "platform/runtime/Reflection.h"
#include "platform/storage/PlayerPrefs.h"

ENGINE_REFLECT(Localizer) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(resources);
    reflect.Factory();
}

using Engine::SystemLanguage;

Localizer::Localizer() = default;
Localizer::Localizer(const Localizer& other)
    : Asset(other), resources(other.resources), default_(other.default_), current_(other.current_),
      _language(other._language) {}
Localizer::~Localizer() = default;

Localizer* Localizer::Instance() {
    if (_instance) return _instance.Get();
    Localizer* loaded = Engine::Resources::Load<Localizer>(ResourceName);
    if (!loaded) {
        Logger::Error("Localizer", "Localization/Localizer could not be loaded");
        return nullptr;
    }
    // Kept before the start language is set: listeners of the first language change may translate.
    _instance = loaded;
    loaded->Init();
    return loaded;
}

void Localizer::Initialize() { Instance(); }

void Localizer::Init() {
    _language = SystemLanguage::English;
    // English becomes both default and current before the device language is tried, so lookups
    // have a table even if the switch below is refused.
    default_ = Get(SystemLanguage::English);
    current_ = default_;
    if (!default_) Logger::Error("Localizer", "No English resource");

    const SystemLanguage device = Engine::DeviceLanguage::Current();
    if (Supported(device)) {
        SetLanguage(device);
        return;
    }
    const SystemLanguage fallback =
        device == SystemLanguage::ChineseTraditional ? SystemLanguage::ChineseSimplified : device;
    // For a ChineseTraditional device with only English and ChineseSimplified tables, this selects
    // ChineseSimplified; for an unsupported device language of any other kind it selects English.
    // Without an English table that last call logs an error and changes nothing.
    SetLanguage(Supported(fallback) ? fallback : SystemLanguage::English);
}

void Localizer::SetLanguage(SystemLanguage language) {
    // Resolved before any state is touched, so an unsupported language leaves table, preference
    // and language as they were.
    LocaleResource* resource = Get(language);
    if (!resource) {
        Logger::Error("Localizer", "Language {0} not supported", language);
        return;
    }
    current_ = resource;
    Engine::PlayerPrefs::SetInt(LanguagePrefKey, static_cast<std::int32_t>(language));
    _language = language;
    // Dispatched after the table and language are both updated, because listeners translate during
    // this call and must see the new language.
    Vesk::EventDispatcher::Instance().Dispatch(Vesk::EventType::LanguageChanged, Engine::Any());
    Logger::Log("Localizer", "Set language {0}", language);
}

std::vector<SystemLanguage> Localizer::SupportedLanguages() const {
    std::vector<SystemLanguage> languages;
    for (const auto& resource : resources) {
        // Empty references are skipped; the rest keep their list order, and a language listed
        // twice appears twice.
        if (resource) languages.push_back(resource->language);
    }
    return languages;
}

LocaleResource* Localizer::Get(SystemLanguage language) const {
    for (const auto& resource : resources) {
        if (resource && resource->language == language) return resource.Get();
    }
    return nullptr;
}

// The fallback works per key: an entry missing from the current table is taken from the default
// one while its neighbours stay translated. Null means neither table has it.
const LocaleEntry* Localizer::Get(std::string_view key) const {
    if (const LocaleResource* current = Current()) {
        if (const LocaleEntry* entry = current->Get(key)) return entry;
    }
    if (const LocaleResource* fallback = Default()) {
        if (const LocaleEntry* entry = fallback->Get(key)) return entry;
    }
    return nullptr;
}

std::int32_t Localizer::PrefLanguage() { return Engine::PlayerPrefs::GetInt(LanguagePrefKey, 0); }

// Changes the stored number alone: the current language stays and no event is raised.
void Localizer::SetPrefLanguage(std::int32_t language) { Engine::PlayerPrefs::SetInt(LanguagePrefKey, language); }
