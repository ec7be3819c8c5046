#pragma once
// FPS: the frames per second of the last half second of real time, shown in the Text on the same
// scene object as "{0:0} FPS" (a frame rate that ends in half a frame rounds to even). It sits
// inactive below the game scene's "Canvas" until the plugin's ShowFps message activates it.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class FPS : public Engine::Behaviour {
public:
    static constexpr float UpdateInterval = 0.5f;

    // The last rate shown; 0 before the first interval has passed.
    float Rate() const { return rate; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    Engine::Ref<Engine::UI::Text> text;
    float elapsed = 0.0f;
    int frames = 0;
    float rate = 0.0f;
};
