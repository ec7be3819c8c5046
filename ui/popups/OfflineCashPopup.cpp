#include "ui/popups/OfflineCashPopup.h"

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(OfflineCashPopup) { reflect.Base<Popup>(); }

Vesk::SecuredDouble OfflineCashPopup::Amount() const {
    if (const auto* amount = Data().TryGet<Vesk::SecuredDouble>()) return *amount;
    return Vesk::SecuredDouble(0.0);
}
