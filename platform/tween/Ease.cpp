/*
 * Turns a tween's linear progress into eased progress with closed formulas and no state, so a call
 * depends only on its arguments. Progress outside 0 to 1 is clamped, but the back and elastic
 * curves themselves leave that range on the way.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Engine::Tween {

namespace {

constexpr double kBack = 1.70158;
constexpr double kHalfPi = std::numbers::pi / 2.0;

// Four parabolas of equal steepness, each shifted so that it meets its neighbour at 1: at t = 1/d
// the first gives 1, and the second gives 0.25 + 0.75.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

}  // namespace

double Evaluate(Ease ease, double t) {
    // The end points are exact for every ease, so that a finished tween lands on its end value.
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0);
        case Ease::InOutQuad:
            return t < 0.5 ? 2.0 * t * t : -1.0 + (4.0 - 2.0 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const double u = t - 1.0;
            return u * u * u + 1.0;
        }
        case Ease::OutQuart: {
            const double u = t - 1.0;
            return 1.0 - u * u * u * u;
        }
        case Ease::InBack:
            // Negative at first: t = 0.5 gives about -0.088. OutBack mirrors this and passes 1.
            return t * t * ((kBack + 1.0) * t - kBack);
        case Ease::OutBack: {
            const double u = t - 1.0;
            return u * u * ((kBack + 1.0) * u + kBack) + 1.0;
        }
        case Ease::InOutBack: {
            constexpr double s = kBack * 1.525;
            const double u = t * 2.0;
            // Both halves meet at 0.5 when u is 1, whatever s is.
            if (u < 1.0) return 0.5 * (u * u * ((s + 1.0) * u - s));
            const double v = u - 2.0;
            return 0.5 * (v * v * ((s + 1.0) * v + s) + 2.0);
        }
        case Ease::OutElastic: {
            constexpr double period = 0.3;
            // At t = 1 this formula would give about 1.0005, so landing exactly relies on the
            // early return above.
            return std::pow(2.0, -10.0 * t) * std::sin((t - period / 4.0) * (2.0 * std::numbers::pi) / period) + 1.0;
        }
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InSine:
            return 1.0 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
    }
    // A value without a case eases linearly.
    return t;
}

}  // namespace Engine::Tween
