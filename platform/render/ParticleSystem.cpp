/*
 * Runs a particle effect as a list of remaining lifetimes driven by Update, which passes the frame
 * time to Simulate. Each step ages and removes particles first, then advances the cycle and emits
 * new ones. The play state and the emitting flag are separate, so a system can go on ageing
 * particles after emission has ended.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"

namespace Engine::Render {

std::vector<ParticleSystem*> ParticleSystem::Children() const {
    std::vector<ParticleSystem*> all = GetComponentsInChildren<ParticleSystem>();
    // Takes this system out of the search result, so callers that have already handled themselves
    // do not do so twice.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    return all;
}

void ParticleSystem::PlaySelf() {
    // Resuming leaves the cycle time, the pending fraction and the emitting flag alone, so a
    // system paused while its last particles were dying out resumes without new emission.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    if (state_ == State::Playing && emitting_) return;
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0.0f;
    pendingEmission_ = 0.0f;
}

void ParticleSystem::Play(bool withChildren) {
    PlaySelf();
    if (withChildren) {
        for (ParticleSystem* child : Children()) child->PlaySelf();
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    state_ = State::Stopped;
    emitting_ = false;
    pendingEmission_ = 0.0f;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
    if (withChildren) {
        // Children() already lists the deeper descendants, so each one is told to leave its own
        // children out.
        for (ParticleSystem* child : Children()) child->Stop(false, behavior);
    }
}

void ParticleSystem::Pause(bool withChildren) {
    // An idle system without particles has nothing to hold and stays stopped.
    if (state_ == State::Playing || !particles_.empty()) state_ = State::Paused;
    if (withChildren) {
        for (ParticleSystem* child : Children()) child->Pause(false);
    }
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren) {
        for (ParticleSystem* child : Children()) child->Clear(false);
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (isEmitting() || !particles_.empty()) return true;
    if (!withChildren) return false;
    for (ParticleSystem* child : Children()) {
        if (child->IsAlive(false)) return true;
    }
    return false;
}

void ParticleSystem::EmitFrom(int count, const Vector3& origin) {
    // The count can exceed maxParticles if the limit was lowered, hence the floor at 0. With 995
    // of 1000 in use, a request for 10 adds 5 and the rest is dropped; a negative count adds none.
    const int room = std::max(0, maxParticles - particleCount());
    const int n = std::min(count, room);
    for (int i = 0; i < n; ++i) particles_.push_back({startLifetime, startLifetime, origin});
}

void ParticleSystem::Emit(int count) { EmitFrom(count, transform()->position()); }

void ParticleSystem::Simulate(float seconds) {
    // The negated comparison also turns away NaN, which a test for seconds <= 0 would let through.
    if (state_ == State::Paused || !(seconds > 0.0f)) return;
    const float dt = seconds * std::max(0.0f, simulationSpeed);
    // Ageing comes before emission so that particles born in this step keep their full lifetime.
    for (Particle& p : particles_) p.remainingLifetime -= dt;
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0.0f; }),
                     particles_.end());
    if (state_ != State::Playing) return;
    if (emitting_) {
        // Emission stops at the end of a non-looping cycle, part-way through this step.
        float emitTime = dt;
        time_ += dt;
        if (time_ >= duration) {
            if (loop && duration > 0.0f) {
                // The remainder handles a step longer than a cycle: time 12 with duration 5
                // continues at 2.
                time_ = std::fmod(time_, duration);
            } else {
                // Only the part of the step before the end emits: from 4.9 with dt 0.3 and
                // duration 5, that is 0.1 s.
                emitTime = std::max(0.0f, dt - (time_ - duration));
                time_ = duration;
                emitting_ = false;
            }
        }
        if (emissionEnabled) {
            // The fraction is carried between steps. At 10 per second and 0.016 s steps, each adds
            // 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
            pendingEmission_ += std::max(0.0f, rateOverTime * rateOverTimeMultiplier) * emitTime;
            const float whole = std::floor(pendingEmission_);
            pendingEmission_ -= whole;
            // The cap keeps the float within int range before the cast.
            EmitFrom(static_cast<int>(std::min(whole, 1.0e6f)), transform()->position());
        }
    }
    if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::OnEnable() {
    // Starts this system alone; a child system has its own playOnAwake. OnDisable left the state
    // stopped, so the cycle restarts at 0.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear); }

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

}  // namespace Engine::Render
