#pragma once
// MainGameTabs: the bottom tab panel of the main screen. Present here: the share of the screen it
// covers, which the room cameras follow to keep the room visible above it.
// - DesiredCamBottomY(): the fraction 0 .. 1 of the screen height covered by the panel, made on
//   first use at 0 (no panel yet); every set raises its change event, also with an equal value.
#include "foundation/events/EventedValue.h"
#include "platform/core/Behaviour.h"

class MainGameTabs : public Engine::Behaviour {
public:
    static Tolvane::EventedFloat& DesiredCamBottomY();
    // A fresh value with no subscribers, as a new process starts.
    static void ResetForTests();
};
