#pragma once
// CryptoUtils: Base64 of UTF-8 text and hex digests, on the engine's Base64 and Hashes.
// - Base64Encode(text) / Base64Decode(text): Base64 of the text's bytes and back; text that is
//   not Base64 throws std::invalid_argument.
// - Sha256Hash(text): SHA-256 of the UTF-8 bytes, 64 lower-case hex digits.
// - MD5Hash(text): MD5 of the ASCII bytes (every character outside ASCII becomes "?", one per
//   UTF-16 unit as the original text counted them), 32 upper-case hex digits. MD5 only matches
//   identifiers made with it; it protects nothing.
#include <string>
#include <string_view>

class CryptoUtils {
public:
    CryptoUtils() = delete;
    static std::string Base64Encode(std::string_view text);
    static std::string Base64Decode(std::string_view text);
    static std::string Sha256Hash(std::string_view text);
    static std::string MD5Hash(std::string_view text);
};
