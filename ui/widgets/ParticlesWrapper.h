#pragma once
// ParticlesWrapper: events of a particle system for the scenes and for code.
// - Play(): plays `ps`.
// - OnComplete(action): once the system is no longer alive (its children included), the action
//   gets the system. OnStop(action): the same once it is stopped. A system that is gone counts as
//   ended: the action then gets null.
// - OnEmit(action): waits until the system emits; then every frame while it exists and emits, the
//   newest particle, when the count changed since the last frame, differs from the one last
//   reported and was born this frame (its remaining lifetime at least its start lifetime minus
//   the frame time), goes to the action with the system. It ends when emission stops.
// - When enabled with autoEvents, onComplete and onStop are raised that way.
// The waits are routines of this component: they run only while it is enabled and start again
// when it is enabled again.
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/render/ParticleSystem.h"

class ParticlesWrapper : public Engine::Behaviour {
public:
    using SystemAction = std::function<void(Engine::Render::ParticleSystem*)>;
    using EmitAction = std::function<void(Engine::Render::ParticleSystem*, const Engine::Render::ParticleSystem::Particle&)>;

    Engine::Ref<Engine::Render::ParticleSystem> ps;
    bool autoEvents = false;
    Engine::SceneEvent<Engine::Render::ParticleSystem*> onComplete;
    Engine::SceneEvent<Engine::Render::ParticleSystem*> onStop;

    void Play();
    void OnComplete(SystemAction action);
    void OnStop(SystemAction action);
    void OnEmit(EmitAction action);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
