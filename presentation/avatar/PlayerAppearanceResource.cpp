/*
 * Holds the appearance choices of one world and answers lookups over them. Skin materials, faces
 * and hair are stored as names and resolved through AvatarMedia at each call, while custom hair,
 * accessories and clothes come from customization managers. WakeUp, Load, Begin and Save pass the
 * world's calls on to those managers. WakeUp also ties the managers' selection events to this
 * asset's own events, so a listener such as the avatar can subscribe here without knowing the
 * managers.
 */
#include "presentation/avatar/PlayerAppearanceResource.h"

#include <algorithm>

#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/math/Random.h"
#include "platform/runtime/Reflection.h"
#include "presentation/avatar/AvatarMedia.h"
#include "presentation/avatar/PlayerHairObject.h"

ENGINE_REFLECT(PlayerAppearanceResource::SkinData) {
    ENGINE_SERIALIZE_FIELD(color);
    ENGINE_SERIALIZE_FIELD(mat);
    ENGINE_SERIALIZE_FIELD(descImg);
}

ENGINE_REFLECT(PlayerAppearanceResource) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(skins);
    ENGINE_SERIALIZE_FIELD(faceObjects);
    ENGINE_SERIALIZE_FIELD(hairObjects);
    ENGINE_SERIALIZE_FIELD(customizationsEnabled);
    ENGINE_SERIALIZE_FIELD(customHairs);
    ENGINE_SERIALIZE_FIELD(customAccessories);
    ENGINE_SERIALIZE_FIELD(customClothes);
    reflect.Factory();
}

PlayerAppearanceResource::PlayerAppearanceResource() = default;
PlayerAppearanceResource::~PlayerAppearanceResource() = default;

// Builds a new list at each call and drops names without a registered template or without the face
// component, so a position in the result need not match the one in faceObjects.
std::vector<PlayerFaceObject*> PlayerAppearanceResource::FaceObjects() const {
    std::vector<PlayerFaceObject*> faces;
    for (const auto& name : faceObjects) {
        if (PlayerFaceObject* face = AvatarMedia::Find<PlayerFaceObject>(name)) faces.push_back(face);
    }
    return faces;
}

// Filters as FaceObjects does. If the second of three names is not registered, the result has two
// entries and the third name's hair sits at index 1, which is the index GetHair works with.
std::vector<PlayerHairObject*> PlayerAppearanceResource::HairObjects() const {
    std::vector<PlayerHairObject*> hairs;
    for (const auto& name : hairObjects) {
        if (PlayerHairObject* hair = AvatarMedia::Find<PlayerHairObject>(name)) hairs.push_back(hair);
    }
    return hairs;
}

std::vector<CustomizationManager*> PlayerAppearanceResource::AllCustomizations() const {
    std::vector<CustomizationManager*> all;
    ForEachCustomization([&all](CustomizationManager& manager) { all.push_back(&manager); });
    return all;
}

const PlayerAppearanceResource::SkinData* PlayerAppearanceResource::GetSkinData(SkinColor color) const {
    if (color == SkinColor::None) color = SkinColor::White;
    for (const SkinData& skin : skins) {
        if (skin.color == color) return &skin;
    }
    return nullptr;
}

// Null when no skin has the colour and also when its material name is not registered; the caller
// can't tell the two apart.
Engine::Render::MaterialPtr PlayerAppearanceResource::GetSkinMaterial(SkinColor color) const {
    const SkinData* skin = GetSkinData(color);
    return skin ? AvatarMedia::Material(skin->mat) : nullptr;
}

PlayerFaceObject* PlayerAppearanceResource::GetFace(PlayerFaceObject::State state) const {
    std::vector<PlayerFaceObject*> matching;
    for (PlayerFaceObject* face : FaceObjects()) {
        if (face->state == state) matching.push_back(face);
    }
    // The random pick needs at least one entry, so a state without faces ends here.
    if (matching.empty()) return nullptr;
    return matching[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(matching.size())))];
}

PlayerHairObject* PlayerAppearanceResource::GetHair(std::int32_t index) const {
    const std::vector<PlayerHairObject*> hairs = HairObjects();
    if (hairs.empty()) return nullptr;
    // With three hairs, index -1 gives the first and 7 gives the third. The empty check above
    // keeps the upper limit at 0 or more, which std::clamp needs.
    return hairs[static_cast<std::size_t>(std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(hairs.size()) - 1))];
}

CustomHair* PlayerAppearanceResource::GetCustomHair(const std::string& usageId) const {
    return customHairs ? dynamic_cast<CustomHair*>(customHairs->Find(usageId)) : nullptr;
}

CustomAccessory* PlayerAppearanceResource::GetCustomAccessory(const std::string& usageId) const {
    return customAccessories ? dynamic_cast<CustomAccessory*>(customAccessories->Find(usageId)) : nullptr;
}

CustomClothes* PlayerAppearanceResource::GetCustomClothes(const std::string& usageId) const {
    for (const auto& manager : customClothes) {
        if (!manager) continue;
        // Uses FindRaw because Find answers an unknown id with the default item: the first
        // manager's default would end the search before the later managers were asked.
        if (auto* clothes = dynamic_cast<CustomClothes*>(manager->FindRaw(usageId))) return clothes;
    }
    return nullptr;
}

// The result keeps the order of AllCustomizations, so the first match in GetClothesCustomization
// follows the order of customClothes.
std::vector<CustomizationManager*> PlayerAppearanceResource::GetCustomizations(Customization::Type type) const {
    std::vector<CustomizationManager*> found;
    for (CustomizationManager* manager : AllCustomizations()) {
        if (manager->CustomType() == type) found.push_back(manager);
    }
    return found;
}

CustomizationManager* PlayerAppearanceResource::GetClothesCustomization(::RoomType room) const {
    for (CustomizationManager* manager : GetCustomizations(Customization::Type::Clothes)) {
        if (manager->TargetRoomType() == room) return manager;
    }
    return nullptr;
}

void PlayerAppearanceResource::WakeUp() {
    for (CustomizationManager* manager : AllCustomizations()) {
        // The manager gets its world before it wakes. On the first wake no relay is linked yet
        // during this loop, so a selection change raised here does not reach this asset's
        // listeners.
        manager->SetWorld(world.Get());
        manager->WakeUp();
    }
    // A second wake replaces the relays rather than doubling them.
    if (CustomizationManager* hairs = customHairs.Get()) {
        hairs->OnSelectedChanged.Remove(this, "relay-hair");
        hairs->OnSelectedChanged.Add(this, "relay-hair", [this] { OnCustomHairChanged.Invoke(); });
    }
    if (CustomizationManager* accessories = customAccessories.Get()) {
        accessories->OnSelectedChanged.Remove(this, "relay-accessory");
        accessories->OnSelectedChanged.Add(this, "relay-accessory", [this] { OnCustomAccessoryChanged.Invoke(); });
    }
    for (const auto& clothes : customClothes) {
        CustomizationManager* manager = clothes.Get();
        if (!manager) continue;
        // Each clothes manager has its own event, so the same key serves for all of them.
        manager->OnSelectedChanged.Remove(this, "relay-clothes");
        // The room type is read when the event fires, so listeners get the value the manager has
        // at that moment.
        manager->OnSelectedChanged.Add(this, "relay-clothes",
                                       [this, manager] { OnCustomClothesChanged.Invoke(manager->TargetRoomType()); });
    }
}

// Has to follow WakeUp: waking clears the items' bought flags, so a wake after the load would
// reset items that were just read.
void PlayerAppearanceResource::Load(IPersistentDataStorage& file) {
    for (CustomizationManager* manager : AllCustomizations()) manager->Load(file);
}

void PlayerAppearanceResource::Begin() {
    // Goes over a copied list, so a change to customClothes during a manager's Begin does not
    // disturb the loop.
    for (CustomizationManager* manager : AllCustomizations()) manager->Begin();
}

void PlayerAppearanceResource::Save(IPersistentDataStorage& file) {
    // Walks the references in place, so customClothes must not change while a manager saves.
    ForEachCustomization([&file](CustomizationManager& manager) { manager.Save(file); });
}
