#pragma once
// Message digests (SHA-256, MD5) of bytes or of a text's UTF-8 bytes, as raw bytes or as
// hexadecimal text (lower case unless asked otherwise: some callers show upper-case MD5 digits).
// MD5 is here only because existing identifiers are computed with it; nothing may rely on it for
// security. All functions are thread-safe.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Engine::Hashes {

using Sha256Digest = std::array<std::uint8_t, 32>;
using Md5Digest = std::array<std::uint8_t, 16>;

Sha256Digest Sha256(std::span<const std::uint8_t> bytes);
Sha256Digest Sha256(std::string_view text);
Md5Digest Md5(std::span<const std::uint8_t> bytes);
Md5Digest Md5(std::string_view text);

// 64 and 32 hexadecimal digits.
std::string Sha256Hex(std::string_view text);
std::string Md5Hex(std::string_view text);

// Two hexadecimal digits per byte.
std::string ToHex(std::span<const std::uint8_t> bytes, bool upperCase = false);

}  // namespace Engine::Hashes
