#pragma once
// Colours: Color (float r, g, b, a, nominally 0..1) and Color32 (bytes), plus ColorUtility for
// HTML colour texts.
//
// Contracts:
// - Color == is approximate like the vectors' (squared difference of the four components below
//   9.9999994e-11). Color32 == is exact.
// - Lerp clamps t; LerpUnclamped does not. grayscale = 0.299 r + 0.587 g + 0.114 b.
// - RGBToHSV/HSVToRGB are the standard hexcone conversions with hue, saturation and value in
//   [0, 1]; HSVToRGB gives alpha 1 and, unless hdr is false, does not clamp values above 1.
// - Color to Color32 clamps each component to [0, 1] and rounds c * 255 to the nearest byte
//   (halves to even); Color32 to Color divides by 255.
// - ColorUtility::TryParseHtmlString accepts "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits
//   in either case; a missing alpha is opaque) and the named colours red, cyan, blue, darkblue,
//   lightblue, purple, yellow, lime, fuchsia, white, silver, grey, black, orange, brown, maroon,
//   green, olive, navy, teal, aqua, magenta (any letter case). Anything else fails and leaves
//   the output unchanged. ToHtmlStringRGB/RGBA write upper-case hex without '#'.
// - Text "RGBA(1.000, 0.000, 0.000, 1.000)" (three decimals); Color32 "RGBA(255, 0, 0, 255)".
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/Vector4.h"

namespace Engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    explicit constexpr operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    float& operator[](int index);
    float operator[](int index) const;

    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float maxColorComponent() const {
        const float m = r > g ? r : g;
        return m > b ? m : b;
    }

    static Color Lerp(const Color& a, const Color& b, float t);
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    std::string ToString() const;
    std::string ToString(std::string_view format) const;
};

constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(const Color& x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
constexpr Color operator*(float d, const Color& x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
constexpr Color operator/(const Color& x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
constexpr bool operator==(const Color& x, const Color& y) {
    return static_cast<Vector4>(x) == static_cast<Vector4>(y);
}

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    Color32(const Color& c);
    operator Color() const;

    // Component-wise, t clamped; the fractional byte is truncated.
    static Color32 Lerp(const Color32& a, const Color32& b, float t);

    std::string ToString() const;
};

constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

struct ColorUtility {
    static bool TryParseHtmlString(std::string_view text, Color& color);
    static std::string ToHtmlStringRGB(const Color& color);
    static std::string ToHtmlStringRGBA(const Color& color);
};

}  // namespace Engine
