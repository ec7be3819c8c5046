#include "ui/popups/VipPopup.h"

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(VipPopup) { reflect.Base<Popup>(); }
