#pragma once
// PopupFlights: the coins and gems that the reward popups send flying from their own position to
// the header's counters, through the shared effects of the main screen (CommonUI). Without a
// shared-effects object in the scene the popups grant all the same; only the flight is missing.
// Held flights come back paused (their amount already counted as in flight) for the popup to play.
#include "economy/secured/SecuredDouble.h"
#include "platform/tween/Tween.h"

class Popup;

namespace PopupFlights {

void Cash(Popup& from, Vesk::SecuredDouble amount, int count, float spread, bool abovePopups);
Engine::Tween::Sequence HeldCash(Popup& from, Vesk::SecuredDouble amount, int count, float spread, bool abovePopups);
Engine::Tween::Sequence HeldGems(Popup& from, Vesk::SecuredDouble amount, int count, float spread, bool abovePopups);

}  // namespace PopupFlights
