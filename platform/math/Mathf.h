#pragma once
// Scalar helpers with the exact float semantics the game's rules were tuned against.
//
// Everything works in single precision (no fast-math, no FMA contraction in this build), so that
// results match the device bit for bit where the game compares them. Notable contracts:
// - Lerp clamps t to [0, 1]; LerpUnclamped does not. InverseLerp of equal ends is 0.
// - Approximately(a, b): |b - a| < max(1e-6 * max(|a|, |b|), Epsilon * 8).
// - Sign(0) is 1 (anything >= 0 gives 1).
// - Round rounds halves to the even neighbour; the *ToInt conversions give INT_MIN for NaN and
//   for values outside the 32-bit range, as the device's truncating conversion does, instead of
//   undefined behaviour.
// - Repeat wraps into [0, length]; PingPong bounces between 0 and length.
// - SmoothDamp takes the frame delta explicitly: the math module does not read the clock.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace Engine {

struct Mathf {
    static constexpr float PI = 3.14159274f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // The smallest positive (denormal) float.
    static constexpr float Epsilon = 1.401298E-45f;
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 57.29578f;

    static constexpr float Clamp(float value, float min, float max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static constexpr int Clamp(int value, int min, int max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float value);
    // Interpolates along the shorter way round a circle of 360 degrees.
    static float LerpAngle(float a, float b, float t);

    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Critically damped spring towards target; currentVelocity carries state between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothStep(float from, float to, float t);

    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    // The shortest signed difference between two angles, in (-180, 180].
    static float DeltaAngle(float current, float target);

    static bool Approximately(float a, float b);
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float Round(float f);
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    static int RoundToInt(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    // Truncating conversion toward zero; INT_MIN for NaN or out of range.
    static int ToInt32(double value);

    static float Abs(float f) { return std::fabs(f); }
    static constexpr int Abs(int i) { return i < 0 ? -i : i; }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    // The list forms give 0 for an empty list.
    static float Min(std::initializer_list<float> values);
    static float Max(std::initializer_list<float> values);
    static int Min(std::initializer_list<int> values);
    static int Max(std::initializer_list<int> values);
};

}  // namespace Engine
