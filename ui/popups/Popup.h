#pragma once
// Popup: the base of the game's modal windows. A popup controller opens it with one data object;
// the popup keeps what it was opened with. The stack, dimming and transitions of the full popup
// layer join with the interface.
#include "platform/core/Behaviour.h"
#include "platform/runtime/Any.h"

class Popup : public Engine::Behaviour {
public:
    bool IsShown() const { return shown; }
    bool Animated() const { return animated; }
    const Engine::Any& Data() const { return data; }

    // Activates the popup's object and remembers how it was opened.
    virtual void Show(bool animated, const Engine::Any& data);
    virtual void Dismiss();

private:
    bool shown = false;
    bool animated = false;
    Engine::Any data;
};
