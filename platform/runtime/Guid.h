#pragma once
// 128-bit identifiers as the game's data assets and preferences use them.
//
// Text form: 32 lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined by "-"
// ("0f8fad5b-d9cb-469f-a165-70867728950e"), 36 characters. Parsing accepts exactly that layout with
// digits of either case (authored identifiers may have been written in upper case) and nothing
// around it; the text of a parsed GUID is always lower case. The bytes are kept in text order, so
// ordering by bytes is the same as ordering the lower-case texts.
//
// New() makes a random version 4 GUID (version nibble 4, variant bits 10) from a generator seeded
// by the operating system's random source; it is for identifiers, not for secrets.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Guid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The empty GUID: all zeros.
    constexpr Guid() = default;
    explicit constexpr Guid(const Bytes& bytes) : bytes_(bytes) {}

    static Guid New();
    static Guid Empty() { return Guid(); }

    static std::optional<Guid> TryParse(std::string_view text);
    // Throws std::invalid_argument naming the text when it is not a GUID.
    static Guid Parse(std::string_view text);
    static bool IsValid(std::string_view text) { return TryParse(text).has_value(); }

    std::string ToString() const;
    bool IsEmpty() const { return *this == Guid(); }
    const Bytes& GetBytes() const { return bytes_; }
    // 4 for random GUIDs.
    int Version() const { return bytes_[6] >> 4; }

    friend bool operator==(const Guid&, const Guid&) = default;
    friend std::strong_ordering operator<=>(const Guid&, const Guid&) = default;

private:
    Bytes bytes_{};
};

}  // namespace Engine

template <>
struct std::hash<Engine::Guid> {
    std::size_t operator()(const Engine::Guid& guid) const noexcept;
};
