#pragma once
// PopupFlights: the coins and gems that the reward popups send flying from their own position to
// the header's counters, through the shared effects of the main screen (CommonUI). A popup
// without a shared-effects object in the scene grants all the same; only the flight is missing.
#include "economy/secured/SecuredDouble.h"

class Popup;

namespace PopupFlights {

void Cash(Popup& from, Vesk::SecuredDouble amount, int count, float spread, bool abovePopups);

}  // namespace PopupFlights
