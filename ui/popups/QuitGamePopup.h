#pragma once
// QuitGamePopup: the question the back key asks on an empty popup layer. Quit() saves the game
// (when a universe controller exists) and then asks the platform to finish the activity, which
// ends the app through the usual pause path; No() closes the question (animated, 0.2 s).
#include "ui/popups/Popup.h"

class QuitGamePopup : public Popup {
public:
    void Quit();
    void No();
};
