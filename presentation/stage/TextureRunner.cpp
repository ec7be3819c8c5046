/*
 * Scrolls a texture by advancing two components of a vector in a property block every frame,
 * leaving the shared material itself unmodified.
 */
#include "presentation/stage/TextureRunner.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"

ENGINE_REFLECT(TextureRunner) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(propName);
    ENGINE_PROPERTY(timeScale, SetTimeScale);
}

Engine::Render::MaterialPropertyBlock& TextureRunner::MPB() {
    static Engine::Render::MaterialPropertyBlock block;
    return block;
}

namespace {

// Negative input wraps too: -0.25 - (-1) = 0.75, so a reversed speed scrolls without a jump.
float Frac(float x) { return std::clamp(x - std::floor(x), 0.0f, 1.0f); }

}  // namespace

void TextureRunner::Run(float dt) {
    Engine::Render::Renderer* r = targetRenderer.Get();
    if (!r) return;
    Engine::Render::MaterialPropertyBlock& block = MPB();
    // Loading this renderer's values first is essential: the shared block still holds whatever the
    // previous runner left in it.
    r->GetPropertyBlock(block);
    // Seeding happens once, since repeating it would throw the scroll back to the material's
    // offset on every step.
    if (!firstGotProperty) {
        if (const auto material = r->sharedMaterial()) block.SetVector(propName, material->GetVector(propName));
        firstGotProperty = true;
    }
    Engine::Vector4 v = block.GetVector(propName);
    v.z = Frac(v.z + _timeScale * dt * speed.x);
    v.w = Frac(v.w + _timeScale * dt * speed.y);
    block.SetVector(propName, v);
    r->SetPropertyBlock(block);
}

void TextureRunner::Update() { Run(Engine::Time::deltaTime()); }

// The editor's reset: the renderer on the own object.
void TextureRunner::Reset() { targetRenderer = sceneObject()->GetComponent<Engine::Render::Renderer>(); }
