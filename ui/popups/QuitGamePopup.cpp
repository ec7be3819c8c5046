#include "ui/popups/QuitGamePopup.h"

#include "economy/world/UniverseController.h"
#include "platform/runtime/Reflection.h"
#include "services/bridge/Utils.h"
#include "ui/popups/PopupController.h"

ENGINE_REFLECT(QuitGamePopup) {
    reflect.Base<Popup>();
    reflect.Method("Quit", &QuitGamePopup::Quit);
    reflect.Method("No", &QuitGamePopup::No);
}

void QuitGamePopup::Quit() {
    if (UniverseController* controller = UniverseController::Current()) controller->Save();
    Vesk::Utils::FinishActivity();
}

void QuitGamePopup::No() {
    if (PopupController* popups = PopupController::Instance(); popups && popups->Current() == this) {
        popups->DismissCurrent();
    } else {
        Dismiss();
    }
}
