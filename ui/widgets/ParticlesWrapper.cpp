/*
 * Lets callers and scene events react when a particle system finishes, stops or emits. Each
 * registration starts a routine on the wrapper that polls the system and then calls the action.
 * Disabling the wrapper ends all these routines; enabling it starts only the autoEvents waits
 * again, so other callers must register anew.
 */
#include "ui/widgets/ParticlesWrapper.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"

ENGINE_REFLECT(ParticlesWrapper) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(autoEvents);
    ENGINE_METHOD(Play);
}

namespace {

using System = Engine::Render::ParticleSystem;

// Here and in the two conditions below, a destroyed system counts as fulfilled, as the wait would
// otherwise never end.
struct NotAlive {
    Engine::Ref<System> ps;
    bool operator()() const { return !ps || !ps->IsAlive(true); }
};

struct Stopped {
    Engine::Ref<System> ps;
    bool operator()() const { return !ps || ps->isStopped(); }
};

struct EmitsOrGone {
    Engine::Ref<System> ps;
    bool operator()() const { return !ps || ps->isEmitting(); }
};

Engine::Routine WaitThen(Engine::WaitUntil until, Engine::Ref<System> ps, ParticlesWrapper::SystemAction action) {
    co_await until;
    // The action gets null when the wait ended because the system was destroyed.
    action(ps.Get());
}

// Particles carry no identity: the one last reported is followed by ageing its copy as the
// system ages, so that a newborn twin of it (same origin, full life) still counts as new.
Engine::Routine WatchEmission(Engine::Ref<System> ps, ParticlesWrapper::EmitAction action) {
    Engine::WaitUntil emits{EmitsOrGone{ps}};
    co_await emits;
    // Particles already there when the watch begins form the baseline and are not reported.
    int lastCount = ps ? ps->particleCount() : 0;
    bool reported = false;
    System::Particle last;
    // The watch covers one run of emission: once the system stops emitting the routine ends, and a
    // later run needs a new OnEmit().
    while (ps && ps->isEmitting()) {
        const float frame = Engine::Time::deltaTime();
        const auto& particles = ps->GetParticles();
        const int count = static_cast<int>(particles.size());
        // At most one particle is reported per frame, the last in the list, however many were born
        // in it.
        if (count != lastCount && count > 0) {
            const System::Particle& newest = particles.back();
            const bool same = reported && newest.origin == last.origin && newest.startLifetime == last.startLifetime &&
                              std::fabs(newest.remainingLifetime - last.remainingLifetime) < 1e-5f;
            // A count that changed because a particle died must not report an old one. With a
            // lifetime of 2.0 s and a frame of 0.02 s, 1.99 s remaining counts as new and 1.90 s
            // does not.
            const bool bornNow = newest.remainingLifetime >= newest.startLifetime - frame;
            if (!same && bornNow) {
                last = newest;
                reported = true;
                action(ps.Get(), newest);
            }
        }
        lastCount = count;
        co_await Engine::NextFrame{};
        // The copy must age at the system's own pace to stay comparable: at speed 2, a frame of
        // 0.02 s takes off 0.04 s. The tolerance in the comparison above absorbs rounding.
        if (ps && reported) last.remainingLifetime -= Engine::Time::deltaTime() * std::max(0.0f, ps->simulationSpeed);
    }
}

}  // namespace

void ParticlesWrapper::Play() {
    if (System* system = ps.Get()) system->Play();
}

void ParticlesWrapper::OnComplete(SystemAction action) {
    if (!action) return;
    StartCoroutine(WaitThen(Engine::WaitUntil{NotAlive{ps}}, ps, std::move(action)));
}

void ParticlesWrapper::OnStop(SystemAction action) {
    if (!action) return;
    StartCoroutine(WaitThen(Engine::WaitUntil{Stopped{ps}}, ps, std::move(action)));
}

void ParticlesWrapper::OnEmit(EmitAction action) {
    if (!ps || !action) return;
    StartCoroutine(WatchEmission(ps, std::move(action)));
}

void ParticlesWrapper::OnEnable() {
    if (!autoEvents || !sceneObject()->activeInHierarchy()) return;
    // The callbacks hold a reference that they check, rather than a bare this, in case the wrapper
    // is gone when they run.
    const Engine::Ref<ParticlesWrapper> self(this);
    OnComplete([self](System* system) {
        if (ParticlesWrapper* wrapper = self.Get()) wrapper->onComplete.Invoke(system);
    });
    OnStop([self](System* system) {
        if (ParticlesWrapper* wrapper = self.Get()) wrapper->onStop.Invoke(system);
    });
}

// Enabled again, the waits start over.
void ParticlesWrapper::OnDisable() { StopAllCoroutines(); }
