// A data asset file of any content loaded as a registered game class: the loader reports what it
// cannot use and always gives an asset or null, never an exception or a crash. The content may
// name any registered class in its "type".
#include <cstddef>
#include <cstdint>

#include "economy/world/GlobalConfig.h"
#include "fuzz/FuzzSupport.h"
#include "platform/assets/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Prepare();
    const auto root = Fuzz::Scratch() / "resources";
    std::filesystem::create_directories(root);
    Fuzz::WriteFile(root / "Fuzz.json", Fuzz::Text(data, size));
    Engine::Resources::SetRoot(root);
    (void)Engine::Resources::Load<GlobalConfig>("Fuzz");
    Engine::Resources::ResetForTests();
    return 0;
}
