#pragma once
// PopupCloseButton: the close button's handler for scene wiring. Close() calls
// OnCloseButtonClicked() of the nearest popup among its parents, whatever the popup's class (a
// handler bound by name needs the class of its target to be reflected; this one always is).
#include "platform/core/Behaviour.h"

class PopupCloseButton : public Engine::Behaviour {
public:
    PopupCloseButton();
    PopupCloseButton(const PopupCloseButton& other);

    void Close();
};
