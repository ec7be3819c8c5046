#pragma once
// LauncherSplash: the first scene's splash screen while the game scene loads behind it. Each frame
// it follows the scene's Launcher: the bar's fill (its anchor's right edge) is the load's
// progress, and the status text is "Loading..." (localised). What start-up still waits for is the
// developer's concern: the launcher's log names it, the player's screen does not.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class Launcher;

class LauncherSplash : public Engine::Behaviour {
public:
    Engine::Ref<Launcher> launcher;
    Engine::Ref<Engine::UI::RectTransform> fill;
    Engine::Ref<Engine::UI::Text> status;

    // The progress shown, 0 to 1.
    float Shown() const { return shown; }
    void Refresh();
    // Shows a progress, clamped to 0 .. 1.
    void Show(float progress);

protected:
    void Update() override { Refresh(); }

private:
    float shown = 0.0f;
};
