// A save file of any content opened through the storage, as the game opens a world file, and
// every slot read: opening never throws and every read gives a value.
#include <cstddef>
#include <cstdint>
#include <string>

#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/BinarySerializer.h"
#include "fuzz/FuzzSupport.h"

namespace {

void OpenAndRead(const std::string& bytes) {
    const auto path = Fuzz::Scratch() / "fuzz-world.dat";
    Fuzz::WriteFile(path, bytes);
    BinaryDataStorage storage(path.string());
    (void)storage.Gold();
    (void)storage.Diamond();
    (void)storage.Level();
    (void)storage.XP();
    (void)storage.Taps();
    // Every other key the file holds, read the way the game reads records.
    try {
        for (const auto& [key, value] : BinarySerializer().Deserialize(bytes)) {
            if (storage.HasData(key)) (void)storage.GetData(key);
        }
    } catch (const StorageFormatError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Prepare();
    const std::string_view bytes = Fuzz::Text(data, size);
    OpenAndRead(std::string(bytes));
    OpenAndRead(Fuzz::WithValidChecks(bytes));
    return 0;
}
