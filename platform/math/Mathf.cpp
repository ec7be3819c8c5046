/*
 * Implements the scalar helpers that are not inline. The angle functions wrap a difference with
 * Repeat and fold it to the shorter way round, the float-to-int conversions end in ToInt32, and
 * the list forms share one template. Nothing is kept between calls; SmoothDamp's velocity lives
 * with the caller.
 */
#include "platform/math/Mathf.h"

namespace Engine {

float Mathf::InverseLerp(float a, float b, float value) {
    if (a != b) return Clamp01((value - a) / (b - a));
    return 0.0f;
}

// From 350 to 10 the wrapped difference is 20, so t 0.5 gives 360: the result is not wrapped back.
float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

// Returns the target itself once it is within reach, so steps never overshoot it. A negative
// maxDelta moves away.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Steps towards current + delta, so 350 towards 10 by 15 gives 365; within reach it returns target
// as passed.
float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Padé-style approximation of exp(-x), good enough for a spring and cheap.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed; the working target is then moved to match the
    // shortened distance.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    // Must be computed before the velocity is overwritten, because the new position depends on the
    // old velocity.
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the original target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t² - 2t³ is flat at both ends; t 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::Repeat(float t, float length) {
    // Floor handles negatives: -30 with length 360 gives 330. The clamp absorbs rounding, which is
    // how length itself can come out.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // For t 5 and length 3 the result is 3 - |5 - 3| = 1.
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

bool Mathf::Approximately(float a, float b) {
    // The Epsilon term lets two zeros compare equal, since the test is strict.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::Round(float f) {
    // rint honours the default round-to-nearest-even mode.
    return static_cast<float>(std::rint(static_cast<double>(f)));
}

int Mathf::ToInt32(double value) {
    // The negated form also catches NaN. The lower bound is one below INT_MIN because
    // -2147483648.5 still truncates into range.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int Mathf::RoundToInt(float f) { return ToInt32(std::rint(static_cast<double>(f))); }
int Mathf::FloorToInt(float f) { return ToInt32(std::floor(static_cast<double>(f))); }
int Mathf::CeilToInt(float f) { return ToInt32(std::ceil(static_cast<double>(f))); }

namespace {
// Ties keep the earlier value. A leading NaN stays the result because no comparison beats it,
// while a later NaN is skipped.
template <typename T, typename Pick>
T Pick1(std::initializer_list<T> values, Pick better) {
    if (values.size() == 0) return T{};
    T best = *values.begin();
    for (T v : values)
        if (better(v, best)) best = v;
    return best;
}
}  // namespace

float Mathf::Min(std::initializer_list<float> values) {
    return Pick1(values, [](float a, float b) { return a < b; });
}
float Mathf::Max(std::initializer_list<float> values) {
    return Pick1(values, [](float a, float b) { return a > b; });
}
int Mathf::Min(std::initializer_list<int> values) {
    return Pick1(values, [](int a, int b) { return a < b; });
}
int Mathf::Max(std::initializer_list<int> values) {
    return Pick1(values, [](int a, int b) { return a > b; });
}

}  // namespace Engine
