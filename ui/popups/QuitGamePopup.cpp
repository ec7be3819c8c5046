/*
 * Answers the quit question by saving and finishing the activity, or by dismissing the popup.
 */
#include "ui/popups/QuitGamePopup.h"

#include "economy/world/UniverseController.h"
#include "platform/runtime/Reflection.h"
#include "services/bridge/Utils.h"

ENGINE_REFLECT(QuitGamePopup) {
    reflect.Base<Popup>();
    ENGINE_METHOD(Quit);
    ENGINE_METHOD(No);
}

void QuitGamePopup::Quit() {
    // Saving comes first, because the finish request leads to the app's end.
    if (UniverseController* universe = UniverseController::Current()) universe->Save();
    Vesk::Utils::FinishActivity();
}

void QuitGamePopup::No() { Dismiss(true, 0.2f); }
