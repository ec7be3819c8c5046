#pragma once
// SwitchWorldReqPopup: tells the player what the next world still needs; its text comes with the
// scene.
#include "ui/popups/Popup.h"

class SwitchWorldReqPopup : public Popup {};
