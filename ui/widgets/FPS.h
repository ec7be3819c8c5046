#pragma once
// FPS: the frame rate as a running average, shown in the UI text on the same scene object. Every
// frame counts one; a routine started when the counter is enabled waits for the text, then every
// updateInterval seconds of real time adds frames / elapsed seconds to a queue, writes the
// queue's average with "N1" and keeps at most runningAverage values. It sits inactive below the
// game scene's "Canvas" until the plugin's ShowFps message activates it.
//
// Tolvane::FPS: the other frame-rate display, on a text of its own object: each frame its
// smoothed frame time moves a tenth of the way towards the unscaled frame time, and the text shows
// one over the smoothed time without decimals.
#include <deque>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class FPS : public Engine::Behaviour {
public:
    float updateInterval = 0.2f;
    int runningAverage = 8;

    // The last average shown; 0 before the first interval has passed.
    float Rate() const { return rate; }
    const std::deque<float>& Queue() const { return fpsQueue; }

    // One measuring step of the routine: `now` is the unscaled time of the step.
    void Sample(float now);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend struct FPSRoutine;

    Engine::Ref<Engine::UI::Text> text;
    int frameCount = 0;
    std::deque<float> fpsQueue;
    float last = 0.0f;
    float rate = 0.0f;
};

namespace Tolvane {

class FPS : public Engine::Behaviour {
public:
    float SmoothedDeltaTime() const { return smoothed; }

protected:
    void Update() override;

private:
    Engine::Ref<Engine::UI::Text> text;
    float smoothed = 0.0f;
};

}  // namespace Tolvane
