#pragma once
// SystemLanguage: the languages a device can be set to, and the device's current language.
//
// The numeric values are stable (translation tables store them, the language preference holds
// them as integers): English is 10, French 14, German 15, ChineseSimplified 40,
// ChineseTraditional 41; Unknown (42) is what a device reports when its language is not listed.
//
// DeviceLanguage::Current():
// - the language set with SetForTests, when one is set;
// - otherwise the first non-empty of the environment variables LC_ALL, LC_MESSAGES and LANG,
//   read as a POSIX locale name ("fr_FR.UTF-8", "de", "zh_TW"): the language code before any
//   "_", "." or "@" picks the language (letter case ignored); Chinese is Traditional for the
//   regions TW, HK and MO or the script "Hant", Simplified otherwise; "C", "POSIX", an empty
//   value and unknown codes give Unknown.
// The override is process-wide; tests clear it with SetForTests(std::nullopt).
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/runtime/EnumInfo.h"

namespace Engine {

enum class SystemLanguage : std::int32_t {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};
ENGINE_DESCRIBE_ENUM(SystemLanguage, Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech,
                     Danish, Dutch, English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian,
                     Icelandic, Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish,
                     Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai,
                     Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown)

class DeviceLanguage {
public:
    DeviceLanguage() = delete;

    static SystemLanguage Current();
    // The language of a POSIX locale name, as Current() reads the environment.
    static SystemLanguage FromLocaleName(std::string_view locale);
    static void SetForTests(std::optional<SystemLanguage> language);
};

}  // namespace Engine
