#pragma once
// SkinColorPopup: asks the player to choose the character's skin colour of a world. Present here:
// the world it was opened for (its data); the choice itself comes with the interface.
#include "ui/popups/Popup.h"

namespace Vesk {
class World;
}

class SkinColorPopup : public Popup {
public:
    // The world of the data it was shown with; null when the data is not a world.
    Vesk::World* World() const;
};
