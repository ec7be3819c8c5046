/*
 * Measures frame rates in two independent ways and writes them as text. In the first counter,
 * Update() counts frames while a routine calls Sample() at intervals to turn the count into a
 * rate. The second, in Tolvane, smooths the frame time inside Update() and needs no routine.
 */
#include "ui/widgets/FPS.h"

#include <cmath>
#include <numeric>

#include "platform/core/SceneObject.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"

ENGINE_REFLECT(FPS) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(updateInterval);
    ENGINE_FIELD(runningAverage);
}

ENGINE_REFLECT(Tolvane::FPS) { reflect.Base<Engine::Behaviour>(); }

struct FPSRoutine {
    static Engine::Routine Measure(Engine::Ref<FPS> counter) {
        while (counter && !counter->text) {
            // The routine may run before Start() has found the text, so it looks for it too and
            // tries again after each wait.
            counter->text = Engine::Ref<Engine::UI::Text>(counter->GetComponent<Engine::UI::Text>());
            if (!counter->text) co_await Engine::WaitForSecondsRealtime(0.0f);
        }
        if (!counter) co_return;
        // A count that went on while hidden would mix the time away into the first figure.
        counter->frameCount = 0;
        counter->fpsQueue.clear();
        counter->last = Engine::Time::unscaledTime();
        while (counter) {
            co_await Engine::WaitForSecondsRealtime(counter->updateInterval);
            // The counter may have been destroyed during the wait.
            if (!counter) co_return;
            counter->Sample(Engine::Time::unscaledTime());
        }
    }
};

void FPS::Start() {
    if (!text) text = Engine::Ref<Engine::UI::Text>(GetComponent<Engine::UI::Text>());
}

void FPS::OnEnable() {
    if (sceneObject()->activeInHierarchy()) StartCoroutine(FPSRoutine::Measure(Engine::Ref<FPS>(this)));
}

// Enabled again, the measuring starts over.
void FPS::OnDisable() { StopAllCoroutines(); }

void FPS::Update() { ++frameCount; }

void FPS::Sample(float now) {
    const float elapsed = now - last;
    // With no time passed or no frame counted, nothing is reset, so the frames and time carry over
    // into the next sample. The check also keeps the division below from a zero divisor.
    if (elapsed > 0.0f && frameCount > 0) {
        // 12 frames in 0.2 s give 60. Pushing before averaging keeps the queue from being empty at
        // the division, even when runningAverage is 0.
        fpsQueue.push_back(static_cast<float>(frameCount) / elapsed);
        rate = std::accumulate(fpsQueue.begin(), fpsQueue.end(), 0.0f) / static_cast<float>(fpsQueue.size());
        if (Engine::UI::Text* label = text.Get()) label->SetText(Engine::Format("{0:N1}", rate));
        while (static_cast<int>(fpsQueue.size()) > std::max(runningAverage, 0)) fpsQueue.pop_front();
        frameCount = 0;
        last = now;
    }
}

namespace Tolvane {

void FPS::Update() {
    // A smoothed time of 0.020 s and a frame of 0.030 s give 0.021 s, shown as 48. The smoothing
    // goes on even while there is no text to write to.
    smoothed += (Engine::Time::unscaledDeltaTime() - smoothed) * 0.1f;
    if (!text) text = Engine::Ref<Engine::UI::Text>(GetComponent<Engine::UI::Text>());
    Engine::UI::Text* label = text.Get();
    if (!label || smoothed <= 0.0f) return;
    label->SetText(Engine::Format("{0:0}", 1.0f / smoothed));
}

}  // namespace Tolvane
