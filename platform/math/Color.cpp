/*
 * Converts colours between float channels, bytes, HSV and text. Color32 is the meeting point for
 * text: parsing assembles bytes and converts them to Color, and the hex writers convert to bytes
 * first, so they share ToByte's clamping and rounding. RGBToHSV chooses the dominant channel and
 * leaves the arithmetic to HsvFromDominant; HSVToRGB goes back by splitting the hue into six
 * sectors.
 */
#include "platform/math/Color.h"

#include <array>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/math/Mathf.h"
#include "platform/math/NumberText.h"

namespace Engine {

float& Color::operator[](int index) {
    switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw std::out_of_range("Invalid Color index!");
    }
}

// Shares the switch and its exception with the mutable overload; the returned reference is only
// read.
float Color::operator[](int index) const { return const_cast<Color&>(*this)[index]; }

Color Color::Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

namespace {

// The offset is the dominant channel's place on a hue circle of six units: red 0, green 2, blue 4.
// The other two channels shift it by at most one unit either way. For (1, 0, 0.5) red dominates, h
// = (0 - 0.5) / 1 = -0.5, which becomes -0.083 after the division and wraps to 0.917.
void HsvFromDominant(float offset, float dominant, float c1, float c2, float& h, float& s, float& v) {
    v = dominant;
    if (v == 0.0f) {
        s = 0.0f;
        h = 0.0f;
        return;
    }
    const float smallest = c1 > c2 ? c2 : c1;
    const float diff = v - smallest;
    if (diff != 0.0f) {
        s = diff / v;
        h = offset + (c1 - c2) / diff;
    } else {
        s = 0.0f;
        h = offset + (c1 - c2);
    }
    h /= 6.0f;
    if (h < 0.0f) h += 1.0f;
}

}  // namespace

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    // The comparisons are strict, so ties fall through towards red. Greys therefore get offset 0
    // and hue 0, and yellow (1, 1, 0) is handled as red with hue 1/6.
    if (rgb.b > rgb.g && rgb.b > rgb.r) HsvFromDominant(4.0f, rgb.b, rgb.r, rgb.g, h, s, v);
    else if (rgb.g > rgb.r) HsvFromDominant(2.0f, rgb.g, rgb.b, rgb.r, h, s, v);
    else HsvFromDominant(0.0f, rgb.r, rgb.g, rgb.b, h, s, v);
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color c = white();
    if (s == 0.0f) {
        c.r = c.g = c.b = v;
    } else if (v == 0.0f) {
        c.r = c.g = c.b = 0.0f;
    } else {
        // The sector selects which channel gets v, and f is the position inside it. Hue 0.25 with
        // s = v = 1 gives scaled 1.5, sector 1, f 0.5, p 0 and q 0.5, hence (0.5, 1, 0).
        const float scaled = h * 6.0f;
        const float sector = std::floor(scaled);
        const float f = scaled - sector;
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (static_cast<int>(sector)) {
        case -1: c.r = v; c.g = p; c.b = q; break;  // a hue of exactly -0 rounds here
        case 0: c.r = v; c.g = t; c.b = p; break;
        case 1: c.r = q; c.g = v; c.b = p; break;
        case 2: c.r = p; c.g = v; c.b = t; break;
        case 3: c.r = p; c.g = q; c.b = v; break;
        case 4: c.r = t; c.g = p; c.b = v; break;
        case 5: c.r = v; c.g = p; c.b = q; break;
        case 6: c.r = v; c.g = t; c.b = p; break;  // a hue of exactly 1 wraps to red
        // A hue whose sector lies outside -1 to 6 leaves the starting colour unchanged.
        default: break;
        }
        if (!hdr) {
            c.r = Mathf::Clamp01(c.r);
            c.g = Mathf::Clamp01(c.g);
            c.b = Mathf::Clamp01(c.b);
        }
    }
    return c;
}

std::string Color::ToString() const { return ToString("F3"); }

std::string Color::ToString(std::string_view format) const {
    return "RGBA" + MathText::Tuple({r, g, b, a}, format);
}

namespace {
std::uint8_t ToByte(float c) {
    return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(c) * 255.0f));
}
}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32::operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Color32 Color32::Lerp(const Color32& x, const Color32& y, float t) {
    t = Mathf::Clamp01(t);
    // The bytes are promoted to int before subtracting, so a falling channel works: 200 to 100 at
    // 0.25 is 200 - 25 = 175. The cast drops the fraction, so 0 to 255 at 0.5 gives 127.
    auto mix = [t](std::uint8_t p, std::uint8_t q) {
        return static_cast<std::uint8_t>(static_cast<float>(p) + static_cast<float>(q - p) * t);
    };
    return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
}

std::string Color32::ToString() const { return fmt::format("RGBA({}, {}, {}, {})", r, g, b, a); }

namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

constexpr std::array<NamedColor, 22> kNamedColors{{
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},   {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00}, {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0}, {"grey", 0x808080},
    {"black", 0x000000},     {"orange", 0xFFA500}, {"brown", 0xA52A2A},  {"maroon", 0x800000},
    {"green", 0x008000},     {"olive", 0x808000},  {"navy", 0x000080},   {"teal", 0x008080},
    {"aqua", 0x00FFFF},      {"magenta", 0xFF00FF},
}};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The casts to unsigned char are needed because std::tolower is undefined for negative char
// values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// The output colour is written only on success, so a caller's default survives a false return.
bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        for (const auto& named : kNamedColors) {
            if (EqualsIgnoreCase(text, named.name)) {
                // The narrowing casts keep the low byte of each shift: orange 0xFFA500 shifted by
                // 8 is 0xFFA5, which leaves 0xA5 for green.
                color = Color32(static_cast<std::uint8_t>(named.rgb >> 16), static_cast<std::uint8_t>(named.rgb >> 8),
                                static_cast<std::uint8_t>(named.rgb), 255);
                return true;
            }
        }
        return false;
    }
    const std::string_view hex = text.substr(1);
    std::array<int, 8> digits{};
    // Must precede the loop, which writes one array element per character.
    if (hex.size() > digits.size()) return false;
    for (std::size_t i = 0; i < hex.size(); ++i) {
        digits[i] = HexValue(hex[i]);
        if (digits[i] < 0) return false;
    }
    // Alpha starts at 255, so the three- and six-digit forms come out opaque.
    std::array<std::uint8_t, 4> bytes{0, 0, 0, 255};
    switch (hex.size()) {
    case 3:
    case 4:
        // Short forms repeat each digit: #F80 is #FF8800.
        for (std::size_t i = 0; i < hex.size(); ++i) bytes[i] = static_cast<std::uint8_t>(digits[i] * 17);
        break;
    case 6:
    case 8:
        for (std::size_t i = 0; i < hex.size() / 2; ++i)
            bytes[i] = static_cast<std::uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
        break;
    // Lengths 0, 1, 2, 5 and 7 pass the digit check and are refused here, a lone "#" included.
    default: return false;
    }
    color = Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

// The result has no leading '#', which TryParseHtmlString needs to read it back as hex. (1, 0.2,
// 0) gives FF3300.
std::string ColorUtility::ToHtmlStringRGB(const Color& color) {
    const Color32 c(color);
    return fmt::format("{:02X}{:02X}{:02X}", c.r, c.g, c.b);
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& color) {
    const Color32 c(color);
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a);
}

}  // namespace Engine
