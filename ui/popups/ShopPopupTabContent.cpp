/*
 * Registers the shop's tab page type with reflection under TabContent.
 */
#include "ui/popups/ShopPopupTabContent.h"

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(ShopPopupTabContent) { reflect.Base<TabContent>(); }
