/*
 * Makes, parses, prints and hashes 16-byte identifiers. TryParse and ToString both walk the bytes
 * front to back, two digits per byte with the high nibble first, so each reverses the other apart
 * from letter case. Parse relies on TryParse and turns its empty result into an exception.
 */
#include "platform/runtime/Guid.h"

#include <random>
#include <stdexcept>

namespace Engine {

namespace {

// Text indexes that must agree with the byte indexes in ToString: byte 6 follows 12 digits and one
// dash, hence 13.
constexpr std::array<std::size_t, 4> kDashPositions = {8, 13, 18, 23};
constexpr char kHexDigits[] = "0123456789abcdef";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsDashPosition(std::size_t i) {
    for (auto p : kDashPositions) {
        if (p == i) return true;
    }
    return false;
}

// One generator per thread, seeded on that thread's first call, so New needs no lock.
std::mt19937_64& Generator() {
    thread_local std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return generator;
}

}  // namespace

Guid Guid::New() {
    auto& generator = Generator();
    Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        std::uint64_t word = generator();
        for (std::size_t j = 0; j < 8; ++j) bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
    }
    // Only the high nibble is replaced: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    // Only the top two bits are replaced: 0xFF becomes 0xBF.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    Bytes bytes{};
    // Counts digits, not characters: 36 less 4 dashes leaves 32, so nibble / 2 never passes 15.
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsDashPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        int value = HexValue(text[i]);
        if (value < 0) return std::nullopt;
        auto& byte = bytes[nibble / 2];
        // For "a5" the first digit stores 0xA0 and the second makes it 0xA5.
        byte = static_cast<std::uint8_t>(nibble % 2 == 0 ? value << 4 : byte | value);
        ++nibble;
    }
    return Guid(bytes);
}

Guid Guid::Parse(std::string_view text) {
    auto parsed = TryParse(text);
    if (!parsed) throw std::invalid_argument("not a GUID: \"" + std::string(text) + "\"");
    return *parsed;
}

std::string Guid::ToString() const {
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(kHexDigits[bytes_[i] >> 4]);
        text.push_back(kHexDigits[bytes_[i] & 0x0F]);
    }
    return text;
}

}  // namespace Engine

std::size_t std::hash<Engine::Guid>::operator()(const Engine::Guid& guid) const noexcept {
    // FNV-1a over the bytes: random GUIDs are already well mixed, authored ones may not be.
    std::uint64_t h = 14695981039346656037ull;
    for (auto b : guid.GetBytes()) {
        h ^= b;
        h *= 1099511628211ull;
    }
    // Where size_t has 32 bits, the low half is kept.
    return static_cast<std::size_t>(h);
}
