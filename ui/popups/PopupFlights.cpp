/*
 * Starts reward flights at the calling popup's own position and leaves the spawning to CommonUI.
 * The held variants hand the sequence back, and the popup has to keep it and play it.
 */
#include "ui/popups/PopupFlights.h"

#include "platform/core/Transform.h"
#include "ui/main/CommonUI.h"
#include "ui/popups/Popup.h"

namespace PopupFlights {

void Cash(Popup& from, Vesk::SecuredDouble amount, int count, float spread, bool abovePopups) {
    if (CommonUI* effects = CommonUI::Current()) {
        // The false argument asks for a flight that is not held, so nothing is returned for the
        // caller to play.
        effects->SpawnFlyingCash(amount, count, from.transform()->position(), spread, false, abovePopups);
    }
}

Engine::Tween::Sequence HeldCash(Popup& from, Vesk::SecuredDouble amount, int count, float spread, bool abovePopups) {
    CommonUI* effects = CommonUI::Current();
    // An empty sequence stands for no flight; RewardPopup tests IsActive() before playing one.
    if (!effects) return Engine::Tween::Sequence();
    return effects->SpawnFlyingCash(amount, count, from.transform()->position(), spread, true, abovePopups);
}

Engine::Tween::Sequence HeldGems(Popup& from, Vesk::SecuredDouble amount, int count, float spread, bool abovePopups) {
    CommonUI* effects = CommonUI::Current();
    if (!effects) return Engine::Tween::Sequence();
    return effects->SpawnFlyingGem(amount, count, from.transform()->position(), spread, true, abovePopups);
}

}  // namespace PopupFlights
