#pragma once
// Easing functions and the small enumerations that configure a tween.
//
// Evaluate(ease, t) maps the fraction t of a tween's duration (0..1) to the fraction of its value
// change, in double. Every ease gives exactly 0 at t = 0 and exactly 1 at t = 1; the Back and
// Elastic eases overshoot in between. A tween that sets no ease uses kDefaultEase (OutQuad).
namespace Engine::Tween {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    OutQuart,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
    OutBounce,
    InSine,
    OutSine,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Restart: each cycle runs start to end. Yoyo: odd cycles run back from end to start (with the
// ease mirrored). Incremental: cycle k runs from start + k * change to end + k * change.
enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

// Which frame phase advances the tween: after the behaviours' Update, LateUpdate or each
// FixedUpdate step.
enum class UpdateType { Normal, Late, Fixed };

// Euler rotation tweens: Fast turns each axis the shorter way (at most 180 degrees per axis);
// FastBeyond360 runs the Euler angles from the current ones to the given ones as signed numbers
// (720 on z is two full turns); Shortest interpolates the rotations themselves (the shortest arc).
enum class RotateMode { Fast, FastBeyond360, Shortest };

double Evaluate(Ease ease, double t);

}  // namespace Engine::Tween
