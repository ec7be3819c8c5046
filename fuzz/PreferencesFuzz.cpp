// A preferences file of any content: it loads (as empty when damaged), reads, and a value stored
// afterwards survives a save and a fresh load.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/storage/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Prepare();
    using Engine::PlayerPrefs;
    const auto folder = Fuzz::Scratch() / "preferences";
    static const bool ready = [&] {
        Engine::DocumentFolder::SetForTests(folder);
        return true;
    }();
    (void)ready;
    std::filesystem::create_directories(folder);
    Fuzz::WriteFile(folder / PlayerPrefs::FileName, Fuzz::Text(data, size));
    PlayerPrefs::ResetForTests();
    for (const char* key : {"keep", "text", "__FallbackUserID__", ""}) {
        (void)PlayerPrefs::HasKey(key);
        (void)PlayerPrefs::GetInt(key, -1);
        (void)PlayerPrefs::GetFloat(key, -1.0f);
        (void)PlayerPrefs::GetString(key, "none");
    }
    PlayerPrefs::SetInt("fuzz-check", 12345);
    Fuzz::Require(PlayerPrefs::Save(), "saving the preferences failed");
    PlayerPrefs::ResetForTests();
    Fuzz::Require(PlayerPrefs::GetInt("fuzz-check") == 12345, "a saved preference did not load back");
    return 0;
}
