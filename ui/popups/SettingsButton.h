#pragma once
// SettingsButton: opens the settings popup, closing whatever popup is open.
#include "platform/core/Behaviour.h"

class SettingsButton : public Engine::Behaviour {
public:
    void OnPressed();
};
