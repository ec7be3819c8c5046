#pragma once
// ShopPopupTabContent: the base of the shop's three tab pages.
#include "platform/core/Behaviour.h"

class ShopPopupTabContent : public Engine::Behaviour {
public:
    virtual void Init() {}
};
