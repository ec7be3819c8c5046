// The save decoder on any bytes, and its round trip: whatever it accepts, written again, must read
// back to the very same bytes once more (decode, encode, decode gives the same content).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "economy/storage/BinarySerializer.h"
#include "fuzz/FuzzSupport.h"

namespace {

void RoundTrip(const BinarySerializer& serializer, std::string_view bytes) {
    StorageDictionary first;
    try {
        first = serializer.Deserialize(bytes);
    } catch (const StorageFormatError&) {
        return;  // a damaged file, refused as it should be
    }
    const std::string written = serializer.Serialize(first);
    StorageDictionary second;
    try {
        second = serializer.Deserialize(written);
    } catch (const std::exception&) {
        Fuzz::Require(false, "the decoder refuses what the encoder wrote");
    }
    Fuzz::Require(second.size() == first.size(), "the round trip changed the number of entries");
    Fuzz::Require(serializer.Serialize(second) == written, "the round trip changed the content");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Prepare();
    const BinarySerializer serializer;
    const std::string_view bytes = Fuzz::Text(data, size);
    RoundTrip(serializer, bytes);
    RoundTrip(serializer, Fuzz::WithValidChecks(bytes));
    return 0;
}
