#pragma once
// VipPopup: the VIP subscription popup on the top popup layer. Present here: the bare popup that
// TopPopupController opens; its screen joins with the interface.
#include "ui/popups/Popup.h"

class VipPopup : public Popup {};
