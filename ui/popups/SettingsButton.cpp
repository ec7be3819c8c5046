/*
 * Handles a press by asking the popup controller for the settings popup and then playing the
 * click; either step is skipped when its singleton is missing.
 */
#include "ui/popups/SettingsButton.h"

#include "platform/runtime/Reflection.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/SettingsPopup.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(SettingsButton) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(OnPressed);
}

void SettingsButton::OnPressed() {
    if (PopupController* popups = PopupController::Instance()) popups->Show<SettingsPopup>(true, Engine::Any(), true, true);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}
