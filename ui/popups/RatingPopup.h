#pragma once
// RatingPopup: asks the player how much they enjoy the game (its stars and answers join with the
// interface; a high rating opens the store page through GlobalConfig and remembers it).
#include "ui/popups/Popup.h"

class RatingPopup : public Popup {};
