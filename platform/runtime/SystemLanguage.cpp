/*
 * Finds the device language from a test override or from the process environment. Current checks
 * the override first, then hands the first non-empty locale variable to FromLocaleName, which
 * lowers the case, cuts out the language code and looks it up. The mutex guards only the override;
 * the code table is constant and needs no lock.
 */
#include "platform/runtime/SystemLanguage.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

namespace Engine {

namespace {

std::mutex overrideMutex;
std::optional<SystemLanguage> overrideLanguage;

std::string Lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // Only ASCII letters change, so the result doesn't depend on the C locale in force.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

// ISO 639 codes of the listed languages (two letters, and the three-letter code where a locale
// name may carry one).
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},  {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
};

}  // namespace

SystemLanguage DeviceLanguage::FromLocaleName(std::string_view locale) {
    const std::string name = Lower(locale);
    const std::size_t end = name.find_first_of("_.@-");
    // With no separator, end is npos and substr keeps the whole name: "de" stays "de", while
    // "pt-BR" gives "pt".
    const std::string code = name.substr(0, end);
    if (code == "vi") return SystemLanguage::Vietnamese;
    if (code == "zh") {
        // The search covers the whole name, not just the code: "zh_TW.UTF-8" was lowered to
        // "zh_tw.utf-8" and matches "_tw".
        const bool traditional = name.find("_tw") != std::string::npos || name.find("_hk") != std::string::npos ||
                                 name.find("_mo") != std::string::npos || name.find("hant") != std::string::npos;
        return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
    }
    for (const auto& [key, language] : kCodes) {
        // The whole code must match, so "C" and "POSIX", lowered to "c" and "posix", fall through
        // to Unknown.
        if (code == key) return language;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage DeviceLanguage::Current() {
    {
        // The inner block releases the lock before the environment is read.
        std::lock_guard lock(overrideMutex);
        if (overrideLanguage) return *overrideLanguage;
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides even if its language is unknown: LC_ALL=C with
        // LANG=fr_FR gives Unknown, not French.
        if (value && *value) return FromLocaleName(value);
    }
    return SystemLanguage::Unknown;
}

void DeviceLanguage::SetForTests(std::optional<SystemLanguage> language) {
    std::lock_guard lock(overrideMutex);
    overrideLanguage = language;
}

}  // namespace Engine
