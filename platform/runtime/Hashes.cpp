/*
 * Hands the input to OpenSSL's one-shot digest call and returns the result as a fixed-size array,
 * which ToHex can turn into text. The text overloads go through BytesOf to the byte overloads, and
 * those share Digest, so the handling of empty input and the failure check sit in one place.
 */
#include "platform/runtime/Hashes.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace Engine::Hashes {

namespace {

template <std::size_t N>
std::array<std::uint8_t, N> Digest(const EVP_MD* algorithm, const void* data, std::size_t size) {
    std::array<std::uint8_t, N> digest{};
    unsigned int length = 0;
    // An empty input may come with a null pointer; the library wants a valid one.
    static const std::uint8_t nothing = 0;
    // A length other than N means that algorithm and array size do not match: MD5 with N = 32
    // would report 16 and leave half the array zero.
    if (EVP_Digest(size == 0 ? &nothing : data, size, digest.data(), &length, algorithm, nullptr) != 1 ||
        length != N) {
        throw std::runtime_error("message digest failed");
    }
    return digest;
}

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

Sha256Digest Sha256(std::span<const std::uint8_t> bytes) {
    return Digest<32>(EVP_sha256(), bytes.data(), bytes.size());
}
Sha256Digest Sha256(std::string_view text) { return Sha256(BytesOf(text)); }

Md5Digest Md5(std::span<const std::uint8_t> bytes) { return Digest<16>(EVP_md5(), bytes.data(), bytes.size()); }
Md5Digest Md5(std::string_view text) { return Md5(BytesOf(text)); }

std::string Sha256Hex(std::string_view text) { return ToHex(Sha256(text)); }
std::string Md5Hex(std::string_view text) { return ToHex(Md5(text)); }

std::string ToHex(std::span<const std::uint8_t> bytes, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        // High half first: 0x3A gives '3', then 'a'.
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0F]);
    }
    return text;
}

}  // namespace Engine::Hashes
