#include "services/store/Store.h"

void Store::Initialize() {
    if (!instance) instance.reset(new Store());
}

Inventory::Product* Store::Vip() {
    if (!_vip) {
        if (Inventory* inventory = Inventory::Instance()) _vip = inventory->Find("vip");
    }
    return _vip;
}

bool Store::VipSubscribed() const {
    const Inventory::Product* vip = Vip();
    return vip && vip->Subscribed();
}

bool Store::ShouldShowAds() {
    const Inventory::Product* vip = Vip();
    return !(vip && vip->Subscribed());
}

void Store::ResetForTests() {
    instance.reset();
    _vip = nullptr;
}
