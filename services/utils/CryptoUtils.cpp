/*
 * Thin wrappers over the engine's codecs, except for the MD5 path, which first folds its text to
 * ASCII because the digest depends on that exact byte form.
 */
#include "services/utils/CryptoUtils.h"

#include <stdexcept>

#include "platform/runtime/Base64.h"
#include "platform/runtime/Hashes.h"

std::string CryptoUtils::Base64Encode(std::string_view text) { return Engine::Base64::Encode(text); }

std::string CryptoUtils::Base64Decode(std::string_view text) {
    // An empty optional means malformed input; it becomes an exception, so callers can tell it
    // from a valid empty result.
    std::optional<std::string> decoded = Engine::Base64::DecodeToString(text);
    if (!decoded) throw std::invalid_argument("The input is not a valid Base-64 string");
    return *decoded;
}

std::string CryptoUtils::Sha256Hash(std::string_view text) { return Engine::Hashes::Sha256Hex(text); }

std::string CryptoUtils::MD5Hash(std::string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ascii.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        // The lead byte gives the sequence length, so the continuation bytes are skipped and not
        // counted again: a two-byte "é" adds one "?".
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // A code point beyond the first plane is two UTF-16 units, so two question marks.
        ascii.append(length == 4 ? "??" : "?");
        i += length;
    }
    const Engine::Hashes::Md5Digest digest = Engine::Hashes::Md5(std::string_view(ascii));
    return Engine::Hashes::ToHex(digest, true);
}
