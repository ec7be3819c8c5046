#pragma once
// BackdoorButton: an invisible button that acts after a burst of quick taps.
// On each click while backdoorEnabled: a burst whose last tap is more than maxClickInterval
// seconds of game time ago restarts; the counter grows and the tap time is kept; at clicksNeeded
// the burst ends (counter 0, lastClick -1) and the button acts by its type: ClearPrefs deletes
// every preference (the save files stay) and logs "Backdoor clear prefs"; ToggleDebug inverts the
// cheat panel (DebugUtils::ToggleDebugUI); Default nothing more. Then onClicksReached is raised.
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/EventInterfaces.h"

class BackdoorButton : public Engine::Behaviour, public Engine::UI::IPointerClickHandler {
public:
    enum class Type { Default = 0, ToggleDebug = 1, ClearPrefs = 2 };

    bool backdoorEnabled = true;
    int clicksNeeded = 5;
    float maxClickInterval = 0.3f;
    Type type = Type::Default;
    Engine::SceneEvent<> onClicksReached;

    int ClickCounter() const { return clickCounter; }
    float LastClick() const { return lastClick; }

    void OnClicked();
    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;
    void ResetClick();
    void ClearPrefs();

private:
    void OnClicksReached();

    int clickCounter = 0;
    float lastClick = -1.0f;
};
