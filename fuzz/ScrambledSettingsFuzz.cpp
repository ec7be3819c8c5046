// Scrambled preferences holding any stored text (as a damaged or edited preferences file would):
// reading them as every kind gives a value or the default, never an exception; and any valid
// text scrambled and stored reads back unchanged (an empty one as the default).
#include <cstddef>
#include <cstdint>
#include <string>

#include "economy/settings/Settings.h"
#include "fuzz/FuzzSupport.h"
#include "platform/runtime/Utf.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/storage/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Prepare();
    using Vesk::Settings;
    static const bool ready = [] {
        Engine::DocumentFolder::SetForTests(Fuzz::Scratch() / "settings");
        return true;
    }();
    (void)ready;
    const std::string_view input = Fuzz::Text(data, size);
    const auto& cryptor = Settings::Cryptor();
    (void)cryptor.Decrypt(input);
    (void)cryptor.DecryptInt(input);
    (void)cryptor.DecryptLong(input);
    (void)cryptor.DecryptFloat(input);

    if (!Engine::Utf::IsValidUtf8(input)) return 0;  // the store refuses such texts itself
    const std::string key = "fuzz";
    Engine::PlayerPrefs::SetString(Settings::ScrambledKey(key), input);
    (void)Settings::SecuredPrefsGetInt(key, -1);
    (void)Settings::SecuredPrefsGetLong(key, -1);
    (void)Settings::SecuredPrefsGetFloat(key, -1.0f);
    (void)Settings::SecuredPrefsGetDouble(key, -1.0);
    (void)Settings::SecuredPrefsGetBool(key, false);
    (void)Settings::SecuredPrefsGetString(key, std::nullopt);

    Settings::SecuredPrefsSetString(key, input);
    // An empty stored text counts as nothing stored, so it reads as the default.
    const std::string expected = input.empty() ? std::string("(default)") : std::string(input);
    Fuzz::Require(Settings::SecuredPrefsGetString(key, std::string("(default)")) == expected,
                  "a scrambled text does not read back");
    return 0;
}
