/*
 * Registers the popup with reflection under Popup, adding no behaviour.
 */
#include "ui/popups/SwitchWorldReqPopup.h"

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(SwitchWorldReqPopup) { reflect.Base<Popup>(); }
