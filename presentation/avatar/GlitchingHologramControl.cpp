/*
 * Swaps the visible dress at random and runs a timed shader glitch on the new one. Awake makes the
 * first pick through Glitch; a later Glitch hides the old dress, writes the glitch values to the
 * new renderer's property block and starts a coroutine that finishes in EndGlitch. isGlitching
 * stays set from the switch until EndGlitch, so OnEnable can tell that a glitch is still
 * unfinished and start its wait again.
 */
#include "presentation/avatar/GlitchingHologramControl.h"

#include "foundation/scene/WaitForSecondsScaled.h"
#include "platform/math/Random.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(GlitchingHologramControl) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(timeScale, SetTimeScale);
    ENGINE_PROPERTY(IsGlitching);
    ENGINE_METHOD(Glitch);
    ENGINE_METHOD(SetTimeScale);
}

Engine::Render::MaterialPropertyBlock& GlitchingHologramControl::MPB() {
    if (!_mpb) _mpb = std::make_unique<Engine::Render::MaterialPropertyBlock>();
    return *_mpb;
}

void GlitchingHologramControl::StartGlitch(Engine::Render::Renderer* renderer, const GlitchProperties& properties) {
    if (!renderer) return;
    Engine::Render::MaterialPropertyBlock& block = MPB();
    // Reads the renderer's own values into the shared block first, so properties other than these
    // four survive the write back.
    renderer->GetPropertyBlock(block);
    block.SetFloat("_Amount", properties.amount);
    block.SetFloat("_CutoutThreshold", properties.cutoutThreshold);
    block.SetFloat("_Amplitude", properties.amplitude.Random());
    block.SetFloat("_Speed", properties.speed.Random());
    renderer->SetPropertyBlock(block);
}

void GlitchingHologramControl::StopGlitch(Engine::Render::Renderer* renderer) {
    if (!renderer) return;
    Engine::Render::MaterialPropertyBlock& block = MPB();
    renderer->GetPropertyBlock(block);
    block.SetFloat("_Amount", 0.0f);
    block.SetFloat("_CutoutThreshold", 0.0f);
    renderer->SetPropertyBlock(block);
}

namespace {
Engine::Render::Renderer* MeshRendererOf(Engine::SceneObject* dress) {
    return dress ? dress->GetComponentInChildren<Engine::Render::MeshRenderer>(true) : nullptr;
}
}  // namespace

void GlitchingHologramControl::Glitch() {
    Engine::SceneObject* old = currentDress.Get();
    std::vector<Engine::SceneObject*> others;
    for (const auto& dress : dresses) {
        // Empty references and the shown dress are left out, so a switch always changes to another
        // object.
        if (dress && dress.Get() != old) others.push_back(dress.Get());
    }
    // Nothing to switch to: the shown dress (if any) stays, without a glitch.
    if (others.empty()) return;
    if (old) old->SetActive(false);
    // Relies on the upper bound being exclusive: with three candidates, Range(0, 3) gives 0, 1 or
    // 2.
    Engine::SceneObject* next = others[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(others.size())))];
    currentDress = Engine::Ref<Engine::SceneObject>(next);
    next->SetActive(true);
    if (!old) return;
    isGlitching = true;
    StartGlitch(MeshRendererOf(next), glitchProperties);
    StartRoutine();
}

void GlitchingHologramControl::StartRoutine() {
    if (routine) StopCoroutine(routine);
    routine = {};
    // An inactive hologram starts no coroutine here; isGlitching stays true, and OnEnable starts
    // the wait once the object is active again.
    if (!sceneObject() || !sceneObject()->activeInHierarchy()) return;
    routine = StartCoroutine(GlitchRoutine(Engine::Ref<GlitchingHologramControl>(this), glitchTime.Random()));
}

void GlitchingHologramControl::EndGlitch() {
    StopGlitch(MeshRendererOf(currentDress.Get()));
    isGlitching = false;
    routine = {};
}

Engine::Routine GlitchingHologramControl::GlitchRoutine(Engine::Ref<GlitchingHologramControl> self, float duration) {
    // The scale is read through the reference, so a hologram that is gone during the wait counts
    // as scale 1, and the check after the wait then skips EndGlitch.
    Tolvane::WaitForSecondsScaled wait(duration, [self] {
        const GlitchingHologramControl* control = self.Get();
        return control ? control->timeScale() : 1.0f;
    });
    co_await wait;
    if (GlitchingHologramControl* control = self.Get()) control->EndGlitch();
}

void GlitchingHologramControl::Awake() {
    Glitch();
}

void GlitchingHologramControl::OnEnable() {
    // Draws a new duration from glitchTime, so the time that passed before the object was disabled
    // does not count.
    if (isGlitching) StartRoutine();
}
