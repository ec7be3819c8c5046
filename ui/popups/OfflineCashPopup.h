#pragma once
// OfflineCashPopup: offers the gold the current world earned while the game was closed. Present
// here: the amount it was opened with (a secured number as its data); the buttons that collect it
// come with the interface.
#include "economy/secured/SecuredDouble.h"
#include "ui/popups/Popup.h"

class OfflineCashPopup : public Popup {
public:
    // The amount of the data it was shown with; 0 when the data is not an amount.
    Vesk::SecuredDouble Amount() const;
};
