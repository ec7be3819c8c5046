#pragma once
// Random numbers: RandomGenerator, a seeded xorshift128 generator, and Random, the engine's one
// process-wide source that game code draws from (main thread only, like the rest of the engine).
//
// Contracts:
// - The same seed (InitState) or restored State gives the same sequence of draws. The raw draws,
//   value() and both Range forms use only integer arithmetic and exactly rounded float
//   operations, so they agree on every platform; the geometric draws also go through sin/cos.
// - value() is uniform in [0, 1] with both ends possible.
// - Range(float min, float max) is in [min, max], both ends possible (either order of the ends).
// - Range(int min, int maxExclusive) is in [min, maxExclusive); it returns min when
//   maxExclusive <= min.
// - insideUnitCircle/insideUnitSphere are uniform over the disc/ball (length <= 1);
//   onUnitSphere is a uniform unit vector; rotation a uniform unit quaternion.
// - The process-wide source starts from a non-deterministic seed until InitState is called.
// - Tests may force the next draws of the process-wide source (ForceDrawsForTests): each forced
//   number u in [0, 1] stands for the generator's own unit draw of one value() or Range call, so
//   value() = u, Range(min, max) = min + u * (max - min) and Range(min, maxExclusive) = the
//   index floor(u * count) (u = 1 gives the last one). Forced draws are used up first, in order;
//   the generator is not advanced by them. The engine's reset drops the remaining ones.
#include <cstdint>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/GlobalState.h"

namespace Engine {

class RandomGenerator {
public:
    struct State {
        std::uint32_t s0 = 0;
        std::uint32_t s1 = 0;
        std::uint32_t s2 = 0;
        std::uint32_t s3 = 0;
        friend bool operator==(const State&, const State&) = default;
    };

    explicit RandomGenerator(std::uint32_t seed = 0) { InitState(seed); }

    void InitState(std::uint32_t seed);
    State state() const { return state_; }
    // A state of all zeros cannot come from InitState and would give zero forever; it is
    // replaced by the state of seed 0.
    void SetState(const State& state);

    // The next raw 32-bit draw.
    std::uint32_t NextUInt();

    float value();
    float Range(float min, float max);
    int Range(int min, int maxExclusive);
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Quaternion rotation();

private:
    State state_;
};

struct Random {
    using State = RandomGenerator::State;

    static void InitState(std::uint32_t seed);
    static State state();
    static void SetState(const State& state);

    static float value();
    static float Range(float min, float max);
    static int Range(int min, int maxExclusive);
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();

    // The generator behind the static functions.
    static RandomGenerator& Source();

    static void ForceDrawsForTests(const std::vector<float>& units);
    static int ForcedDrawsLeft();
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;
};

}  // namespace Engine
