#pragma once
// The avatar's accessories. PlayerAccessories makes one locator per accessory location once (a
// child "loc-<Location>" of the bone the configuration names, at its offset; a location without
// configuration or bone gets none) and keeps them; then every locator shows its model of the worn
// accessory set (the accessory manager's selected item). Re-enabling never makes a second locator.
// AccessoryLocator.Set(set): nothing for the set already shown; otherwise the attached model goes
// at once and the set's model for this location, when it has one, is instantiated in its place.
#include <vector>

#include "platform/core/Ref.h"
#include "presentation/avatar/AccessoryConfig.h"
#include "presentation/avatar/AccessorySetObject.h"
#include "presentation/avatar/PlayerAvatar.h"

class AccessoryLocator : public PlayerAvatarSub {
public:
    AccessoryLocator() = default;
    AccessoryLocator(const AccessoryLocator& other) : PlayerAvatarSub(other), location(other.location) {}

    AccessoryLocation location = AccessoryLocation::None;

    AccessorySetObject* CurrentSet() const { return currentSet.Get(); }
    AccessoryObject* CurrentObject() const { return currentObject.Get(); }

    void Set(AccessorySetObject* set);

private:
    Engine::Ref<AccessorySetObject> currentSet;
    Engine::Ref<AccessoryObject> currentObject;
};

class PlayerAccessories : public PlayerAvatarSub {
public:
    PlayerAccessories() = default;
    PlayerAccessories(const PlayerAccessories& other) : PlayerAvatarSub(other), Locators(other.Locators) {}

    std::vector<Engine::Ref<AccessoryLocator>> Locators;

    static const std::vector<AccessoryLocation>& Locations();
    Vesk::World* World();
    static const AccessoryConfig::LocationData* GetLocationData(AccessoryLocation location);

    void ValidateLocators();
    void UpdateAccessory();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAccessoryChanged() { UpdateAccessory(); }
    void AddListeners();
    void RemoveListeners();

    Engine::Ref<PlayerAvatar> listenedAvatar;
};
