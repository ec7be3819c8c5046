#pragma once
// ParticleSystem: a particle effect as a lifetime model. It counts particles, their lifetimes and
// where each burst started; how they fly is the back end's drawing, not simulated here.
//
// Settings: duration (5 s), loop (true), startLifetime (5 s), simulationSpeed (1), playOnAwake
// (true), maxParticles (1000); emission: emissionEnabled (true), rateOverTime (10 per second) times
// rateOverTimeMultiplier (1).
//
// States:
// - Play: a stopped system starts its cycle at time 0; a paused one resumes; a playing one whose
//   emission was stopped starts emitting again from time 0. Playing, it emits rateOverTime *
//   rateOverTimeMultiplier particles per second of its time (game time * simulationSpeed); each
//   frame's whole particles leave from the object's position at that frame (their burst origin).
//   Past duration a looping system starts its next cycle; a non-looping one stops emitting and
//   becomes stopped once its last particle is gone.
// - Stop(withChildren, StopEmitting): no more emission, isPlaying false at once; the particles
//   already out live their lifetimes (IsAlive stays true, isStopped false) until the last is gone.
//   Stop(..., StopEmittingAndClear) also removes them.
// - Pause: nothing ages nor emits until Play.
// - Emit(n): n particles at once from the current position, whatever the state (up to
//   maxParticles); they age unless the system is paused.
// - isEmitting = playing with emission running; isStopped = not playing, not paused, and no
//   particle left; IsAlive(withChildren) = emitting or particles left (in a child too).
// - withChildren (the default) applies Play, Stop, Pause, Clear and IsAlive to the systems on the
//   active descendants as well.
// - playOnAwake: the system plays each time it becomes enabled and active; disabling it stops it
//   and clears its particles.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace Engine::Render {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Behaviour {
public:
    struct Particle {
        float remainingLifetime = 0.0f;
        float startLifetime = 0.0f;
        Vector3 origin;
    };

    float duration = 5.0f;
    bool loop = true;
    float startLifetime = 5.0f;
    float simulationSpeed = 1.0f;
    bool playOnAwake = true;
    int maxParticles = 1000;
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;
    float rateOverTimeMultiplier = 1.0f;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Advances the system by `seconds` of its own time (before simulationSpeed); Update calls it
    // with the frame's game time.
    void Simulate(float seconds);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // The time within the current cycle.
    float time() const { return time_; }
    // The live particles, newest last.
    const std::vector<Particle>& GetParticles() const { return particles_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };

    std::vector<ParticleSystem*> Children() const;
    void PlaySelf();
    void EmitFrom(int count, const Vector3& origin);

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0.0f;
    float pendingEmission_ = 0.0f;
    std::vector<Particle> particles_;
};

}  // namespace Engine::Render
