/*
 * Both directions carry 24 bits at a time in an integer: Encode cuts three bytes into four 6-bit
 * indexes into kAlphabet, and Decode rebuilds the same group through kReverse, the inverse table
 * built at compile time. The string overloads only change types around those two. The tables are
 * constant, so calls share no changing state.
 */
#include "platform/runtime/Base64.h"

#include <array>

namespace Engine::Base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeReverse() {
    std::array<int, 256> table{};
    // Zero cannot mark a character outside the alphabet, because it is the value of 'A'.
    for (auto& v : table) v = -1;
    // Stopping at 64 keeps the literal's terminating null out of the table.
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}
constexpr std::array<int, 256> kReverse = MakeReverse();

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        text.push_back(kAlphabet[(group >> 18) & 63]);
        text.push_back(kAlphabet[(group >> 12) & 63]);
        text.push_back(kAlphabet[(group >> 6) & 63]);
        text.push_back(kAlphabet[group & 63]);
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits. The single byte 0x4D gives indexes 19 and 16, so the
        // text is "TQ==".
        std::uint32_t group = bytes[i] << 16;
        if (rest == 2) group |= bytes[i + 1] << 8;
        text.push_back(kAlphabet[(group >> 18) & 63]);
        text.push_back(kAlphabet[(group >> 12) & 63]);
        text.push_back(rest == 2 ? kAlphabet[(group >> 6) & 63] : '=');
        text.push_back('=');
    }
    return text;
}

std::string Encode(std::string_view text) {
    return Encode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<std::uint8_t>> Decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (!IsSpace(c)) compact.push_back(c);
    }
    // Empty or all-space text passes this test and decodes to an empty vector, not to a failure.
    if (compact.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(compact.size() / 4 * 3);
    for (std::size_t i = 0; i < compact.size(); i += 4) {
        bool last = i + 4 == compact.size();
        int padding = 0;
        if (last) {
            if (compact[i + 3] == '=') ++padding;
            // Counted only behind a final '=', so in "AB=C" the padding stays 0 and the lookup
            // below rejects the '='.
            if (padding == 1 && compact[i + 2] == '=') ++padding;
        }
        std::uint32_t group = 0;
        for (int j = 0; j < 4; ++j) {
            int value = 0;
            if (j < 4 - padding) {
                value = kReverse[static_cast<unsigned char>(compact[i + j])];
                if (value < 0) return std::nullopt;  // includes "=" before the end
            }
            // Padded places shift in zeros, which keeps the real bytes at their usual positions.
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // Unused low bits of a padded group are ignored, as common encoders may leave them set.
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(group));
    }
    return bytes;
}

std::optional<std::string> DecodeToString(std::string_view text) {
    auto bytes = Decode(text);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace Engine::Base64
