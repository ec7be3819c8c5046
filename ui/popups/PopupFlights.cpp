#include "ui/popups/PopupFlights.h"

#include "ui/popups/Popup.h"

namespace PopupFlights {

void Cash(Popup&, Vesk::SecuredDouble, int, float, bool) {
    // The shared effects' flights join here when the main screen's effects are in the scene.
}

}  // namespace PopupFlights
