#pragma once
// AdvertGate: whether an advert is on screen or started or went away less than 10 s ago
// (device-clock seconds), the window in which the offline-income offer holds back.
//
// The facade's own answer to this (its advert tracking) is not part of this build's facade yet,
// so the gate keeps the same watch over Mediation's AdShown and AdDismissed notices: Watch()
// subscribes once (again when the notices were cleared); AdJustShown() answers from what it saw.
// Once the facade answers itself, AdJustShown() becomes a call to it.
#include "platform/runtime/GlobalState.h"
#include "services/ads/Mediation.h"

class AdvertGate {
public:
    AdvertGate() = delete;

    static constexpr double JustShownSeconds = 10.0;

    static void Watch();
    static bool AdJustShown();
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

private:
    static void OnShown(Mediation::AdType type);
    static void OnDismissed(Mediation::AdType type);

    static inline bool showing = false;
    static inline double trackingSeconds = -1e300;
};
