#pragma once
// What the fuzz targets share: a scratch folder for the files they write, the game's registration
// and a quiet log, and the
// repair of a save file's self-checks so that mutated bytes reach the parser behind them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Fuzz {

// A folder of this process, made on first use and removed at exit; targets overwrite their files.
const std::filesystem::path& Scratch();

// Writes the bytes to a file, replacing it.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// Once per process: registers the game's types and turns the engine's console output off (a
// fuzzer runs millions of inputs).
void Prepare();

// The bytes with the save header's body length and the trailing CRC-32 set to match the rest, so
// that a mutation is judged by the body parser instead of failing the checksum. Inputs too short
// to hold a header and a trailer come back unchanged.
std::string WithValidChecks(std::string_view bytes);

// Aborts with the message when the condition fails: a finding for the fuzzer.
void Require(bool condition, const char* what);

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Fuzz
