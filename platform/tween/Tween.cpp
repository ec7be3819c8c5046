/*
 * Forwards each call on a handle to the TweenCore behind it, if that is still alive. Settings go
 * through Live(), whose null for a dead or finished tween turns the call into nothing, while calls
 * that run callbacks hold the core locked until they return. Control calls also ignore tweens
 * nested in a sequence, whose clock belongs to the parent. Sequence adds building calls that reach
 * SequenceCore through Seq().
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <stdexcept>

#include "platform/tween/TweenManager.h"

namespace Engine::Tween {

namespace {
const TweenId& NoId() {
    static const TweenId none;
    return none;
}
}  // namespace

bool TweenWait::keepWaiting() {
    auto core = core_.lock();
    // A paused tween keeps the routine waiting; only its end, its kill or the core's destruction
    // releases it.
    return core && !core->killed && !core->complete;
}

Detail::TweenCore* Tween::Live() const {
    auto core = core_.lock();
    if (!core || core->killed || core->complete) return nullptr;
    // The manager (or the parent sequence) keeps it alive while it lives.
    return core.get();
}

std::shared_ptr<Detail::TweenCore> Tween::core() const { return core_.lock(); }

bool Tween::IsActive() const { return Live() != nullptr; }
bool Tween::IsPlaying() const {
    auto* c = Live();
    return c && c->playing;
}
int Tween::CompletedLoops() const {
    // Reads the core even after completion, so an OnComplete callback still sees the final count.
    auto core = core_.lock();
    return core ? core->completedLoops : 0;
}
float Tween::Elapsed() const {
    auto core = core_.lock();
    return core ? static_cast<float>(core->position) : 0.0f;
}
float Tween::Duration() const {
    auto core = core_.lock();
    return core ? static_cast<float>(core->Duration()) : 0.0f;
}
const TweenId& Tween::id() const {
    auto* c = Live();
    return c ? c->id : NoId();
}
float Tween::timeScale() const {
    auto* c = Live();
    return c ? static_cast<float>(c->timeScale) : 0.0f;
}

Tween& Tween::SetId(TweenId id) {
    if (auto* c = Live()) c->id = std::move(id);
    return *this;
}
Tween& Tween::SetTarget(const Object* target) {
    if (auto* c = Live()) {
        c->target = Ref<Object>(const_cast<Object*>(target));
        // Tells a tween that never had a target from one whose target is gone, which an empty Ref
        // could not.
        c->hasTarget = target != nullptr;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto* c = Live()) c->delay = seconds > 0.0f ? seconds : 0.0;
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    if (auto* c = Live()) {
        c->ease = ease;
        // EaseAt prefers a curve, so an old one would hide the new ease.
        c->curve.reset();
    }
    return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (auto* c = Live()) c->curve = std::make_shared<const AnimationCurve>(curve);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* c = Live()) {
        // The parent measured the child's full length when it was inserted; another loop count
        // would no longer fit that slot.
        if (c->nested) return *this;
        c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(UpdateType type, bool unscaledTime) {
    if (auto* c = Live()) {
        c->updateType = type;
        c->unscaled = unscaledTime;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto* c = Live()) c->unscaled = unscaledTime;
    return *this;
}
Tween& Tween::SetTimeScale(float scale) {
    if (auto* c = Live()) c->timeScale = scale;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    // Passing false does nothing; it does not undo an earlier true.
    if (auto* c = Live(); c && relative) c->MakeRelative();
    return *this;
}
Tween& Tween::From(bool relative) {
    if (auto* c = Live()) c->MakeFrom(relative);
    return *this;
}

Tween& Tween::OnStart(Detail::Callback callback) {
    if (auto* c = Live()) c->onStart.push_back(std::move(callback));
    return *this;
}
Tween& Tween::OnUpdate(Detail::Callback callback) {
    if (auto* c = Live()) c->onUpdate.push_back(std::move(callback));
    return *this;
}
Tween& Tween::OnStepComplete(Detail::Callback callback) {
    if (auto* c = Live()) c->onStepComplete.push_back(std::move(callback));
    return *this;
}
Tween& Tween::OnComplete(Detail::Callback callback) {
    if (auto* c = Live()) c->onComplete.push_back(std::move(callback));
    return *this;
}
Tween& Tween::OnKill(Detail::Callback callback) {
    if (auto* c = Live()) c->onKill.push_back(std::move(callback));
    return *this;
}

void Tween::Kill(bool complete) {
    auto core = core_.lock();  // keeps the core alive through its own callbacks
    if (!core || core->killed || core->nested) return;
    // Completing normally kills as well, which makes the second call a no-op. It counts when
    // complete is already set, as inside an OnComplete callback: Complete() then returns early and
    // Kill() ends the tween at once.
    if (complete) {
        core->Complete();
        core->Kill();
    } else {
        core->Kill();
    }
}
void Tween::Pause() {
    if (auto* c = Live(); c && !c->nested) c->playing = false;
}
void Tween::Play() {
    if (auto* c = Live(); c && !c->nested) c->playing = true;
}
void Tween::Restart() {
    auto core = core_.lock();
    if (!core || core->killed || core->complete || core->nested) return;
    core->Restart();
}
void Tween::Complete() {
    auto core = core_.lock();
    if (!core || core->killed || core->complete || core->nested) return;
    core->Complete();
}
void Tween::Goto(float seconds, bool andPlay) {
    auto core = core_.lock();
    if (!core || core->killed || core->complete || core->nested) return;
    // The core's clock includes the delay: with a delay of 0.5, Goto(1) seeks to 1.5. An endless
    // tween has an infinite full length and so takes the seek.
    const double t = core->delay + (seconds > 0.0f ? seconds : 0.0);
    if (t >= core->FullDuration()) {
        core->Complete();
        return;
    }
    core->Seek(t);
    if (andPlay) core->playing = true;
}

Detail::SequenceCore* Sequence::Seq() const {
    // Null for a dead handle and also when the core is not a sequence, so the calls below do
    // nothing in both cases.
    return dynamic_cast<Detail::SequenceCore*>(Live());
}

Sequence& Sequence::Append(const Tween& tween) {
    // -1 asks the core to append. A handle whose core is gone passes null, which Insert rejects by
    // throwing.
    if (auto* s = Seq()) s->Insert(-1.0, tween.core());
    return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
    if (auto* s = Seq()) s->Join(tween.core());
    return *this;
}
Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    // Clamped, because the core reads a negative time as a request to append.
    if (auto* s = Seq()) s->Insert(atSeconds < 0.0f ? 0.0 : atSeconds, tween.core());
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Seq()) s->AppendInterval(seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(Detail::Callback callback) {
    if (auto* s = Seq()) s->InsertCallback(-1.0, std::move(callback));
    return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, Detail::Callback callback) {
    if (auto* s = Seq()) s->InsertCallback(atSeconds < 0.0f ? 0.0 : atSeconds, std::move(callback));
    return *this;
}

}  // namespace Engine::Tween
