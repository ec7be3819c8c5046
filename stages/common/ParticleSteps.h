#pragma once
// ParticleSteps: the particle moves of the stages, each a no-op without a system.
// - Restart: stop with clearing, then play, so an effect shown again starts from its beginning.
// - SetEmission: switches the emission of a playing system on or off (its live particles finish).
// - BurstAt: moves the system to a world point and emits `count` particles there.
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/render/ParticleSystem.h"

namespace ParticleSteps {

inline void Restart(Engine::Render::ParticleSystem* system) {
    if (!system) return;
    system->Stop(true, Engine::Render::ParticleSystemStopBehavior::StopEmittingAndClear);
    system->Play();
}

inline void SetEmission(Engine::Render::ParticleSystem* system, bool on) {
    if (!system) return;
    system->emissionEnabled = on;
}

inline void BurstAt(Engine::Render::ParticleSystem* system, const Engine::Vector3& point, int count) {
    if (!system) return;
    if (Engine::SceneObject* object = system->sceneObject()) object->transform()->SetPosition(point);
    system->Emit(count);
}

}  // namespace ParticleSteps
