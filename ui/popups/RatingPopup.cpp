#include "ui/popups/RatingPopup.h"

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(RatingPopup) { reflect.Base<Popup>(); }
