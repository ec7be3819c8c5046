/*
 * Colour changes go through one round trip: RGB to HSV, a step function on each component that has
 * a delta, and back to RGB. The two public shifts differ only in the step they pass in, wrapping
 * or clamping. Blending works directly on the RGBA channels, and the text helpers build on the
 * hexadecimal form of a colour.
 */
#include "foundation/math/ColorUtils.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/runtime/Format.h"

namespace Tolvane {

namespace {

float Wrapped(float value, float delta) {
    // The remainder from fmod keeps the sign of its input, so negatives are lifted first: 0.25 -
    // 0.5 becomes 0.75. A sum of exactly 1 ends as 0.
    float v = value + delta;
    while (v < 0.0f) v += 1.0f;
    return std::fmod(v, 1.0f);
}

float Clamped(float value, float delta) { return Engine::Mathf::Clamp01(value + delta); }

template <class Step>
Engine::Color ChangeHSV(const Engine::Color& color, float dh, float ds, float dv, Step step) {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
    Engine::Color::RGBToHSV(color, h, s, v);
    // A zero delta must skip the step: wrapping would turn an untouched value of exactly 1 into 0,
    // so shifting only the hue of pure red would give black.
    if (dh != 0.0f) h = step(h, dh);
    if (ds != 0.0f) s = step(s, ds);
    if (dv != 0.0f) v = step(v, dv);
    Engine::Color out = Engine::Color::HSVToRGB(h, s, v, true);
    // The HSV round trip carries no alpha, so it is copied back from the input.
    out.a = color.a;
    return out;
}

}  // namespace

Engine::Color ColorUtils::ShiftHSV(const Engine::Color& color, float dh, float ds, float dv) {
    return ChangeHSV(color, dh, ds, dv, Wrapped);
}

Engine::Color ColorUtils::OffsetHSV(const Engine::Color& color, float dh, float ds, float dv) {
    return ChangeHSV(color, dh, ds, dv, Clamped);
}

float ColorUtils::GetHSVValue(const Engine::Color& color, HSVValueType type) {
    const Engine::Vector3 hsv = GetHSVVector(color);
    switch (type) {
        case HSVValueType::Hue: return hsv.x;
        case HSVValueType::Saturation: return hsv.y;
        case HSVValueType::Value: return hsv.z;
    }
    return 0.0f;
}

Engine::Vector3 ColorUtils::GetHSVVector(const Engine::Color& color) {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
    Engine::Color::RGBToHSV(color, h, s, v);
    return {h, s, v};
}

Engine::Color ColorUtils::FromHSVVector(const Engine::Vector3& vector) {
    return Engine::Color::HSVToRGB(vector.x, vector.y, vector.z);
}

Engine::Color ColorUtils::Blend(const Engine::Color& src, const Engine::Color& dst, BlendFunc func) {
    switch (func) {
        case BlendFunc::Add: return src + dst;
        case BlendFunc::Multiply: return src * dst;
        case BlendFunc::Halfway: return src + (dst - src) * 0.5f;
        // Alpha is weighted like the colours: src alpha 0.5 over dst alpha 1 gives 0.5 + 0.25 =
        // 0.75.
        case BlendFunc::AlphaBlend: {
            const float keep = 1.0f - src.a;
            return {dst.r * keep + src.r * src.a, dst.g * keep + src.g * src.a, dst.b * keep + src.b * src.a,
                    dst.a * keep + src.a * src.a};
        }
        case BlendFunc::AlphaAdd: {
            // Clamping t keeps each colour channel between dst and src even when src alpha is
            // above 1.
            const float t = Engine::Mathf::Clamp01(src.a);
            return {dst.r + (src.r - dst.r) * t, dst.g + (src.g - dst.g) * t, dst.b + (src.b - dst.b) * t,
                    Engine::Mathf::Clamp01(src.a + dst.a)};
        }
    }
    return src;
}

std::string ColorUtils::RichTextTag(const Engine::Color& color) {
    return "#" + Engine::ColorUtility::ToHtmlStringRGBA(color);
}

std::string ColorUtils::ColoredText(std::string_view text, const Engine::Color& color) {
    return Engine::Format("<color={0}>{1}</color>", RichTextTag(color), text);
}

}  // namespace Tolvane
