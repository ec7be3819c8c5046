#pragma once
// Tween: the handle of a running tween, timer or sequence (Sequence below).
//
//   using namespace Engine::Tween;
//   Tween fade = Tweens::To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.5f)
//                    .SetEase(Ease::InQuad).SetDelay(0.2f).SetId(this).OnComplete([] { ... });
//   co_await fade.WaitForCompletion();
//
// Contract:
// - A handle is weak: once the tween is killed (or completed, which kills it) the handle reads as
//   inactive and every call on it does nothing (setters) or answers a neutral value.
// - Setters return the handle, so that settings chain. Settings take effect at once; duration,
//   delay, loops and ease are meant to be set before the tween first runs.
// - Callbacks are added, never replaced: several OnComplete calls add several callbacks, run in
//   the order added. Order within one advance: OnStart (once, the first time the tween runs after
//   its delay), the new value, OnUpdate, OnStepComplete (each finished cycle), OnComplete (after
//   the last cycle), OnKill (whenever it dies, also right after completing). An exception thrown
//   by a callback is logged and ends only that call.
// - Killing, pausing or completing any tween (itself included) from inside a callback is safe.
// - Tweens advance in one pass per update kind after the behaviours' updates, on game time unless
//   SetUpdate asks for unscaled time; the per-tween time scale multiplies the clock and may change
//   while the tween runs. A tween whose target object is destroyed is killed (OnKill fires)
//   without its setter being called again; a tween keeps running while its target is hidden.
// - A tween added to a sequence belongs to it: it is driven by the sequence's clock, is not found
//   by id or target, and its own control calls do nothing.
#include <memory>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/math/AnimationCurve.h"
#include "platform/time/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/SequenceCore.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenId.h"

namespace Engine::Tween {

// Waits in a routine until the tween completes or is killed.
class TweenWait final : public CustomYieldInstruction {
public:
    explicit TweenWait(std::weak_ptr<Detail::TweenCore> core) : core_(std::move(core)) {}
    bool keepWaiting() override;

private:
    std::weak_ptr<Detail::TweenCore> core_;
};

class Tween {
public:
    Tween() = default;
    explicit Tween(const std::shared_ptr<Detail::TweenCore>& core) : core_(core) {}

    // Alive: neither killed nor completed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;
    int CompletedLoops() const;
    // Time in the current cycle, and the length of one cycle.
    float Elapsed() const;
    float Duration() const;
    const TweenId& id() const;
    float timeScale() const;

    Tween& SetId(TweenId id);
    Tween& SetTarget(const Object* target);
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    Tween& SetEase(const AnimationCurve& curve);
    // Count of cycles: -1 forever (any negative count), 0 and 1 once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(UpdateType type, bool unscaledTime = false);
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetTimeScale(float scale);
    // The end value counts from the start value (end = start + given).
    Tween& SetRelative(bool relative = true);
    // Plays from the given value to the current one: the value jumps to the given one at once.
    Tween& From(bool relative = false);

    Tween& OnStart(Detail::Callback callback);
    Tween& OnUpdate(Detail::Callback callback);
    Tween& OnStepComplete(Detail::Callback callback);
    Tween& OnComplete(Detail::Callback callback);
    Tween& OnKill(Detail::Callback callback);

    void Kill(bool complete = false);
    void Pause();
    void Play();
    void Restart();
    void Complete();
    // Puts the tween at `seconds` of its run (delay excluded, cycles included) without callbacks;
    // at or past the end it completes.
    void Goto(float seconds, bool andPlay = false);

    TweenWait WaitForCompletion() const { return TweenWait(core_); }

    // Engine-internal.
    std::shared_ptr<Detail::TweenCore> core() const;

protected:
    Detail::TweenCore* Live() const;
    std::weak_ptr<Detail::TweenCore> core_;
};

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<Detail::TweenCore>& core) : Tween(core) {}

    Sequence& Append(const Tween& tween);
    // At the start time of the item added last.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Detail::Callback callback);
    Sequence& InsertCallback(float atSeconds, Detail::Callback callback);

private:
    Detail::SequenceCore* Seq() const;
};

}  // namespace Engine::Tween
