#pragma once
// ColorExtensions: SetAlpha replaces a colour's alpha; Compare tells whether two 8-bit colours
// have the same red, green and blue (and alpha too when withAlpha is set).
#include "platform/math/Color.h"

namespace Tolvane {

struct ColorExtensions {
    static Engine::Color SetAlpha(const Engine::Color& color, float a) { return {color.r, color.g, color.b, a}; }
    static bool Compare(const Engine::Color32& x, const Engine::Color32& y, bool withAlpha) {
        return x.r == y.r && x.g == y.g && x.b == y.b && (!withAlpha || x.a == y.a);
    }
};

}  // namespace Tolvane
