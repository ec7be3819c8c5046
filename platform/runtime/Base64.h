#pragma once
// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and "=" padding, as stored preferences and
// crypto helpers exchange it. Encoding always pads to a multiple of four characters. Decoding
// skips white space (space, tab, CR, LF) between characters, then requires a whole number of
// four-character groups with padding only at the end (at most two "="); the unused low bits of a
// padded group are ignored. Anything else is reported as failure (no value), never thrown.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Base64 {

std::string Encode(std::span<const std::uint8_t> bytes);
std::string Encode(std::string_view text);

std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
// The decoded bytes as a std::string (no check that they are valid UTF-8).
std::optional<std::string> DecodeToString(std::string_view text);

}  // namespace Engine::Base64
