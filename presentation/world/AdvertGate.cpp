/*
 * Remembers from two advert notices whether one is showing and when that last changed, and answers
 * AdJustShown() from those two statics.
 */
#include "presentation/world/AdvertGate.h"

#include "economy/time/TimeUtils.h"

namespace {
// The owner key of the gate's two handlers.
constexpr int kGateOwner = 0x0AD6A7E;
}

void AdvertGate::Watch() {
    // Removing before adding keeps one handler per key however often Watch() runs.
    Mediation::AdShown.Remove(kGateOwner, "AdvertGate.OnShown");
    Mediation::AdShown.Add(kGateOwner, "AdvertGate.OnShown", &AdvertGate::OnShown);
    Mediation::AdDismissed.Remove(kGateOwner, "AdvertGate.OnDismissed");
    Mediation::AdDismissed.Add(kGateOwner, "AdvertGate.OnDismissed", &AdvertGate::OnDismissed);
}

void AdvertGate::OnShown(Mediation::AdType) {
    showing = true;
    trackingSeconds = TimeUtils::CurrentSeconds();
}

void AdvertGate::OnDismissed(Mediation::AdType) {
    showing = false;
    trackingSeconds = TimeUtils::CurrentSeconds();
}

bool AdvertGate::AdJustShown() {
    // Dismissed at 100 s, this holds until just before 110 s. The hugely negative start value
    // makes it false before the first notice.
    return showing || TimeUtils::CurrentSeconds() - trackingSeconds < JustShownSeconds;
}

const Engine::StaticState AdvertGate::staticState{"AdvertGate", [] {
    showing = false;
    trackingSeconds = -1e300;
    Mediation::AdShown.Remove(kGateOwner, "AdvertGate.OnShown");
    Mediation::AdDismissed.Remove(kGateOwner, "AdvertGate.OnDismissed");
}};
