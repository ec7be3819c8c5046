/*
 * Dresses the avatar with the models of the selected accessory set. On enable, PlayerAccessories
 * subscribes to the avatar, adds missing locators under the bones that AccessoryConfig names, and
 * then hands the selected item's set to each live locator. A locator picks the model for its own
 * location and looks after the instance it makes from it. When the avatar later raises
 * OnAccessoryChanged, just the handing out of the set is repeated.
 */
#include "presentation/avatar/PlayerAccessories.h"

#include <algorithm>

#include "economy/world/World.h"
#include "foundation/scene/ObjectExtensions.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Reflection.h"
#include "presentation/avatar/PlayerAppearanceResource.h"
#include "presentation/custom/Customization.h"

ENGINE_REFLECT(AccessoryObject) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(AccessorySetObject) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(AccessoryLocator) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(location);
}
ENGINE_REFLECT(PlayerAccessories) { reflect.Base<Engine::Behaviour>(); }

ENGINE_REFLECT(AccessoryConfig::LocationData) {
    ENGINE_SERIALIZE_FIELD(location);
    ENGINE_SERIALIZE_FIELD(parentName);
    ENGINE_SERIALIZE_FIELD(localPos);
    ENGINE_SERIALIZE_FIELD(localEul);
    ENGINE_SERIALIZE_FIELD(localScale);
}

ENGINE_REFLECT(AccessoryConfig) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(locationDatas);
    reflect.Factory();
}

AccessoryConfig::AccessoryConfig() = default;
AccessoryConfig::~AccessoryConfig() = default;

// Loads the configuration on first use and keeps the reference. As long as that reference is
// empty, the next call tries to load again; SetInstance fills it without a load.
AccessoryConfig* AccessoryConfig::Instance() {
    if (!instance) instance = Engine::Ref<AccessoryConfig>(Engine::Resources::Load<AccessoryConfig>("AccessoryConfig"));
    return instance.Get();
}

void AccessoryConfig::SetInstance(AccessoryConfig* config) { instance = Engine::Ref<AccessoryConfig>(config); }

AccessoryObject* AccessorySetObject::FindObject(AccessoryLocation location) const {
    for (const Entry& entry : entries) {
        if (entry.tag == location) return entry.obj.Get();
    }
    return nullptr;
}

void AccessoryLocator::Set(AccessorySetObject* set) {
    if (set == currentSet.Get()) return;
    // The set is remembered even when it has no model for this location, so passing it again
    // returns early instead of searching again.
    currentSet = Engine::Ref<AccessorySetObject>(set);
    // The old model has to go before currentObject is cleared, because that reference is the
    // locator's only hold on it.
    if (AccessoryObject* attached = currentObject.Get()) Engine::Object::DestroyImmediate(attached->sceneObject());
    currentObject = {};
    if (!set) return;
    if (AccessoryObject* model = set->FindObject(location)) {
        AccessoryObject* made = Engine::Object::Instantiate(*model, transform());
        // A clone takes over the active state of its template, so the copy of a template kept
        // inactive would stay hidden without this.
        made->sceneObject()->SetActive(true);
        // The clone also brings the template's local transform; resetting it leaves the placing to
        // the locator's own offset alone.
        Tolvane::ObjectExtensions::ResetToIdentity(made->transform());
        currentObject = Engine::Ref<AccessoryObject>(made);
    }
}

// ValidateLocators walks this list, so a location that is not in it gets no locator made for it.
const std::vector<AccessoryLocation>& PlayerAccessories::Locations() {
    static const std::vector<AccessoryLocation> all = {
        AccessoryLocation::Glasses,  AccessoryLocation::EaringLeft, AccessoryLocation::EaringRight,
        AccessoryLocation::Necklace, AccessoryLocation::WristLeft,  AccessoryLocation::WristRight,
        AccessoryLocation::Head};
    return all;
}

// Gives the current world only when this object has an avatar; without one, UpdateAccessory leaves
// the locators as they are.
Vesk::World* PlayerAccessories::World() { return Avatar() ? Vesk::World::Current() : nullptr; }

const AccessoryConfig::LocationData* PlayerAccessories::GetLocationData(AccessoryLocation location) {
    AccessoryConfig* config = AccessoryConfig::Instance();
    if (!config) return nullptr;
    for (const auto& data : config->locationDatas) {
        if (data.location == location) return &data;
    }
    return nullptr;
}

void PlayerAccessories::OnEnable() {
    // Unsubscribing first keeps a repeated enable from adding the handler twice.
    RemoveListeners();
    AddListeners();
    // The locators have to exist before UpdateAccessory, which hands the set only to those already
    // in the list.
    ValidateLocators();
    UpdateAccessory();
}

void PlayerAccessories::OnDisable() { RemoveListeners(); }

void PlayerAccessories::AddListeners() {
    if (PlayerAvatar* avatar = Avatar()) {
        // RemoveListeners works from this reference and not from Avatar(), so it unsubscribes from
        // the very object that was subscribed to.
        listenedAvatar = Engine::Ref<PlayerAvatar>(avatar);
        avatar->OnAccessoryChanged.Add<&PlayerAccessories::OnAccessoryChanged>(this);
    }
}

void PlayerAccessories::RemoveListeners() {
    if (PlayerAvatar* avatar = listenedAvatar.Get()) {
        avatar->OnAccessoryChanged.Remove<&PlayerAccessories::OnAccessoryChanged>(this);
    }
    listenedAvatar = {};
}

void PlayerAccessories::ValidateLocators() {
    for (AccessoryLocation location : Locations()) {
        // A live locator already in the list counts, whoever put it there; an empty reference does
        // not, so its location gets a new locator.
        const bool present = std::any_of(Locators.begin(), Locators.end(), [location](const auto& locator) {
            return locator && locator->location == location;
        });
        if (present) continue;
        const AccessoryConfig::LocationData* data = GetLocationData(location);
        if (!data) continue;
        Engine::Transform* bone = Tolvane::ObjectExtensions::FindDeep(transform(), data->parentName);
        if (!bone) continue;
        // The name falls back to the enum's number when no name is known: a value of 42 would give
        // "loc-42".
        Engine::SceneObject* object =
            Engine::SceneObject::Create("loc-" + Engine::Enums::NameOf(location).value_or(std::to_string(static_cast<int>(location))), bone);
        auto* locator = object->AddComponent<AccessoryLocator>();
        locator->location = location;
        object->transform()->SetLocalPosition(data->localPos);
        object->transform()->SetLocalEulerAngles(data->localEul);
        object->transform()->SetLocalScale(data->localScale);
        Locators.emplace_back(locator);
    }
}

void PlayerAccessories::UpdateAccessory() {
    Vesk::World* world = World();
    PlayerAppearanceResource* appearance = world ? world->PlayerAppearanceResource() : nullptr;
    if (!appearance) return;
    // From here on an appearance exists, so when no item is found the set stays null and
    // Set(nullptr) removes the models shown. The return above, in contrast, leaves them on.
    AccessorySetObject* set = nullptr;
    if (appearance->customAccessories) {
        const std::optional<std::string> id = appearance->customAccessories->SelectedUsageID();
        if (CustomAccessory* item = appearance->GetCustomAccessory(id.value_or(std::string()))) set = item->AccessorySet();
    }
    for (const auto& locator : Locators) {
        if (locator) locator->Set(set);
    }
}
