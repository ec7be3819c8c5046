#pragma once
// GlitchingHologramControl: a hologram that shows one of its dresses and glitches when it switches.
// - Glitch(): hides the shown dress and shows a random other one; on a switch (not the first pick)
//   the new dress's mesh renderer gets the glitch values and a glitch routine runs for a random
//   time of glitchTime, scaled by timeScale (read every frame), then clears "_Amount" and
//   "_CutoutThreshold". A running glitch routine is stopped before the next one starts, so an old
//   routine never cuts a new glitch short. With no dress Glitch does nothing; with one it shows
//   that dress and never glitches.
// - First active: Glitch(). Enabled again while glitching: the routine starts again.
// One property block is shared by every hologram (MPB), as values are copied in and out of it.
#include <vector>

#include "foundation/scene/Brisquel.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/time/Routine.h"

class GlitchingHologramControl : public Engine::Behaviour {
public:
    struct GlitchProperties {
        float amount = 0.0f;
        float cutoutThreshold = 0.0f;
        Brisquel::RandomFloat amplitude;
        Brisquel::RandomFloat speed;
    };

    GlitchingHologramControl() = default;
    GlitchingHologramControl(const GlitchingHologramControl& other)
        : Behaviour(other), dresses(other.dresses), glitchTime(other.glitchTime),
          glitchProperties(other.glitchProperties), currentDress(other.currentDress), _timeScale(other._timeScale) {}

    std::vector<Engine::Ref<Engine::SceneObject>> dresses;
    Brisquel::RandomFloat glitchTime;
    GlitchProperties glitchProperties;
    Engine::Ref<Engine::SceneObject> currentDress;

    float timeScale() const { return _timeScale; }
    void SetTimeScale(float value) { _timeScale = value; }
    bool IsGlitching() const { return isGlitching; }

    static Engine::Render::MaterialPropertyBlock& MPB();
    static void StartGlitch(Engine::Render::Renderer* renderer, const GlitchProperties& properties);
    static void StopGlitch(Engine::Render::Renderer* renderer);

    void Glitch();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static Engine::Routine GlitchRoutine(Engine::Ref<GlitchingHologramControl> self, float duration);
    void StartRoutine();
    void EndGlitch();

    float _timeScale = 1.0f;
    bool isGlitching = false;
    Engine::RoutineHandle routine;
    static inline std::unique_ptr<Engine::Render::MaterialPropertyBlock> _mpb;
};
