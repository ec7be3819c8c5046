#pragma once
// QuitGamePopup: asks before leaving the game (the back key on an empty popup stack). Quit saves
// first, so that nothing is lost when the activity ends.
#include "ui/popups/Popup.h"

class QuitGamePopup : public Popup {
public:
    void Quit();
    void No();
};
