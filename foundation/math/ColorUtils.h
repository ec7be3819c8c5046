#pragma once
// ColorUtils: hue/saturation/value shifts, blending, rich-text colour tags and a small palette.
//
// Contracts:
// - ShiftHSV adds each non-zero delta to hue, saturation or value and wraps the result into
//   [0, 1) (saturation and value wrap like hue: value 0.9 + 0.2 gives 0.1); OffsetHSV clamps the
//   changed components to [0, 1] instead. Both convert back without clamping values above 1 and
//   keep the input's alpha.
// - GetHSVValue gives hue, saturation or value (0 for any other type); FromHSVVector has alpha 1.
// - Blend per channel by BlendFunc; nothing is clamped except AlphaAdd's t and alpha. An unknown
//   function gives src.
// - RichTextTag is "#RRGGBBAA" in upper case; ColoredText wraps the text in a colour tag.
// - The palette colours are their bytes divided by 255.
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace Tolvane {

struct ColorUtils {
    enum class HSVValueType { Hue = 0, Saturation = 1, Value = 2 };
    enum class BlendFunc { Add = 0, Multiply = 1, Halfway = 2, AlphaBlend = 3, AlphaAdd = 4 };

    static inline const Engine::Color pink = Engine::Color32(255, 105, 180, 255);
    static inline const Engine::Color orange = Engine::Color32(255, 162, 0, 255);
    static inline const Engine::Color gold = Engine::Color32(255, 208, 180, 255);
    static inline const Engine::Color lightPink = Engine::Color32(255, 182, 193, 255);
    static inline const Engine::Color lightGreen = Engine::Color32(11, 255, 111, 255);
    static inline const Engine::Color lightBlue = Engine::Color32(127, 232, 255, 255);
    static inline const Engine::Color lightRed = Engine::Color32(255, 89, 89, 255);
    static inline const Engine::Color niceBlue = Engine::Color32(51, 153, 255, 255);

    static Engine::Color ShiftHSV(const Engine::Color& color, float dh, float ds, float dv);
    static Engine::Color OffsetHSV(const Engine::Color& color, float dh, float ds, float dv);
    static float GetHSVValue(const Engine::Color& color, HSVValueType type);
    static Engine::Vector3 GetHSVVector(const Engine::Color& color);
    static Engine::Color FromHSVVector(const Engine::Vector3& vector);
    static Engine::Color Blend(const Engine::Color& src, const Engine::Color& dst, BlendFunc func);
    static std::string RichTextTag(const Engine::Color& color);
    static std::string ColoredText(std::string_view text, const Engine::Color& color);
};

}  // namespace Tolvane
