/*
 * Turns one seed into a repeatable stream of numbers and shapes that stream into ranges, points
 * and rotations. The seed fills four state words, NextUInt steps them, and each other draw is
 * built on it, so the number and order of raw draws a function takes is part of the sequence
 * callers see. The static half forwards to one generator shared by the process. There, value and
 * both Range forms look first in a queue of forced draws, while the geometric draws go straight to
 * the generator and leave that queue alone.
 */
#include "platform/math/Random.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <random>

#include "platform/math/Mathf.h"

namespace Engine {

void RandomGenerator::InitState(std::uint32_t seed) {
    // The usual linear-congruential spread of one seed word over the four state words.
    state_.s0 = seed;
    // The products wrap modulo 2^32. The added 1 keeps seed 0 from filling the state with zeros:
    // it gives 0, 1, 1812433254 and so on.
    state_.s1 = state_.s0 * 1812433253u + 1u;
    state_.s2 = state_.s1 * 1812433253u + 1u;
    state_.s3 = state_.s2 * 1812433253u + 1u;
}

void RandomGenerator::SetState(const State& state) {
    if (state == State{}) {
        InitState(0);
        return;
    }
    state_ = state;
}

std::uint32_t RandomGenerator::NextUInt() {
    // The oldest word must be mixed into t before the shift below overwrites it; the new word then
    // combines t with the newest one.
    std::uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
    return state_.s3;
}

float RandomGenerator::value() {
    // 23 bits over 2^23 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float RandomGenerator::Range(float min, float max) {
    const float t = value();
    // Written so that t = 0 and t = 1 give the ends exactly; in between, the two products can
    // round one step past an end (even for equal ends), so the result is held inside them.
    const float v = t * max + (1.0f - t) * min;
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

int RandomGenerator::Range(int min, int maxExclusive) {
    // An empty range returns without drawing, so the sequence does not advance.
    if (maxExclusive <= min) return min;
    // The subtraction is done in 64 bits because the full int range spans 4294967295, which
    // overflows int but fits the unsigned type.
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // With min = -5, maxExclusive = 5 and a raw draw of 23, the span is 10, the remainder 3 and
    // the result -2.
    return static_cast<int>(static_cast<std::int64_t>(min) + NextUInt() % span);
}

Vector2 RandomGenerator::insideUnitCircle() {
    const float angle = value() * 2.0f * Mathf::PI;
    // Area grows with the square of the radius, so the square root evens out the density: a draw
    // of 0.25 gives radius 0.5, which encloses a quarter of the disc.
    const float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 RandomGenerator::insideUnitSphere() {
    const Vector3 direction = onUnitSphere();
    // Volume grows with the cube of the radius, hence the cube root: a draw of 0.125 gives 0.5.
    return direction * std::cbrt(value());
}

Vector3 RandomGenerator::onUnitSphere() {
    // Slices of equal height cut equal areas from a sphere, so an even z gives an even spread over
    // the surface.
    const float z = Range(-1.0f, 1.0f);
    const float angle = value() * 2.0f * Mathf::PI;
    const float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Quaternion RandomGenerator::rotation() {
    // Shoemake's uniform sampling of the unit quaternions.
    const float u1 = value();
    const float u2 = value() * 2.0f * Mathf::PI;
    const float u3 = value() * 2.0f * Mathf::PI;
    // The squares of a and b add up to 1, so the four parts already have unit length up to
    // rounding.
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

RandomGenerator& Random::Source() {
    static RandomGenerator source(std::random_device{}());
    return source;
}

namespace {

// A local static is built on first use, so the queue exists whenever another static's code asks
// for it.
std::deque<float>& Forced() {
    static std::deque<float> forced;
    return forced;
}

// The next forced unit draw, clamped into [0, 1]; none when nothing is forced.
std::optional<float> TakeForced() {
    auto& forced = Forced();
    if (forced.empty()) return std::nullopt;
    const float u = std::clamp(forced.front(), 0.0f, 1.0f);
    forced.pop_front();
    return u;
}

}  // namespace

void Random::ForceDrawsForTests(const std::vector<float>& units) {
    for (float u : units) Forced().push_back(u);
}
int Random::ForcedDrawsLeft() { return static_cast<int>(Forced().size()); }
// The callback empties the queue only; the generator's state stays as it is.
const Engine::StaticState Random::staticState{"Random", [] { Forced().clear(); }, Engine::StaticState::Owner::Engine};

void Random::InitState(std::uint32_t seed) { Source().InitState(seed); }
Random::State Random::state() { return Source().state(); }
void Random::SetState(const State& state) { Source().SetState(state); }
float Random::value() {
    if (auto u = TakeForced()) return *u;
    return Source().value();
}
float Random::Range(float min, float max) {
    if (auto u = TakeForced()) return min + *u * (max - min);
    return Source().Range(min, max);
}
int Random::Range(int min, int maxExclusive) {
    if (auto u = TakeForced()) {
        // The forced draw is already taken at this point, so an empty range still uses one up.
        if (maxExclusive <= min) return min;
        const int count = maxExclusive - min;
        // The cap handles u = 1: for the range 0 to 4 it would give index 4 and is held to 3,
        // while u = 0.5 gives 2.
        return min + std::min(count - 1, static_cast<int>(*u * static_cast<float>(count)));
    }
    return Source().Range(min, maxExclusive);
}
Vector2 Random::insideUnitCircle() { return Source().insideUnitCircle(); }
Vector3 Random::insideUnitSphere() { return Source().insideUnitSphere(); }
Vector3 Random::onUnitSphere() { return Source().onUnitSphere(); }
Quaternion Random::rotation() { return Source().rotation(); }

}  // namespace Engine
