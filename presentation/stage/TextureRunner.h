#pragma once
// TextureRunner: scrolls a renderer's texture by moving the z and w (offset) of a 4-vector
// material property ("_MainTex_ST" by default) at `speed` units per second x timeScale, each
// offset kept in [0, 1). All runners share one property block (MPB), read from the renderer
// before and written back after each step, so the renderer's own block carries the state; the
// first step starts from the shared material's value. Nothing without a target renderer.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

class TextureRunner : public Engine::Behaviour {
public:
    TextureRunner() = default;
    TextureRunner(const TextureRunner& other)
        : Engine::Behaviour(other),
          targetRenderer(other.targetRenderer),
          propName(other.propName),
          speed(other.speed),
          _timeScale(other._timeScale) {}

    static Engine::Render::MaterialPropertyBlock& MPB();

    Engine::Ref<Engine::Render::Renderer> targetRenderer;
    std::string propName = "_MainTex_ST";
    Engine::Vector2 speed{1.0f, 0.0f};
    bool firstGotProperty = false;

    float timeScale() const { return _timeScale; }
    void SetTimeScale(float value) { _timeScale = value; }

    // One step of dt seconds (the frame's game time in Update).
    void Run(float dt);

    // The editor's reset: the renderer on the own object.
    void Reset();

protected:
    void Update() override;

private:
    float _timeScale = 1.0f;
};
