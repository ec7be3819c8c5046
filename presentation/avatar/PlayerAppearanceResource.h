#pragma once
// PlayerAppearanceResource: the avatar-appearance asset of a world, one of the world's parts
// (IWorldPart): attach sets World, then WakeUp, Load, Begin and Save with the world's own file.
//
// - AllCustomizations is customHairs, customAccessories, then customClothes in order; every pass
//   over the managers uses that order.
// - WakeUp: each manager gets the world and wakes (its items learn their manager and clear their
//   bought flags); then the relays: the hair manager's OnSelectedChanged raises
//   OnCustomHairChanged, the accessory manager's OnCustomAccessoryChanged, a clothes manager's
//   OnCustomClothesChanged with its TargetRoomType.
// - Load: each manager's record, then its items' (missing records keep the woken state). Begin:
//   each item's Begin. Save: each manager stores its items, then itself; the world writes after.
// - GetSkinData(k): the first skin of colour k, None read as White. GetFace(s): a uniformly random
//   face of state s. GetHair(i): the base hair at i clamped into the list. GetCustomHair /
//   GetCustomAccessory: the manager's Find (so an unknown id gives the default item) when it is of
//   that kind. GetCustomClothes: the first FindRaw over the clothes managers, no default.
//   GetClothesCustomization(room): the first clothes manager of that room, else none.
// Face and hair templates and skin materials are named here and resolved among AvatarMedia.
// Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "economy/storage/IPersistentDataStorage.h"
#include "economy/world/IWorldPart.h"
#include "economy/world/WorldPersistentData.h"
#include "platform/assets/Asset.h"
#include "platform/assets/MediaRef.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Event.h"
#include "presentation/avatar/PlayerFace.h"
#include "presentation/custom/Customization.h"
#include "presentation/rooms/RoomType.h"

namespace Vesk {
class World;
}
class PlayerHairObject;

class PlayerAppearanceResource : public Engine::Asset, public Vesk::IWorldPart {
public:
    struct SkinData {
        SkinColor color = SkinColor::None;
        Engine::MediaRef mat;
        Engine::MediaRef descImg;
    };

    PlayerAppearanceResource();
    ~PlayerAppearanceResource() override;

    // Authored.
    std::vector<SkinData> skins;
    std::vector<Engine::MediaRef> faceObjects;
    std::vector<Engine::MediaRef> hairObjects;
    bool customizationsEnabled = true;
    Engine::Ref<CustomizationManager> customHairs;
    Engine::Ref<CustomizationManager> customAccessories;
    std::vector<Engine::Ref<CustomizationManager>> customClothes;

    Engine::Event<> OnCustomHairChanged;
    Engine::Event<> OnCustomAccessoryChanged;
    Engine::Event<::RoomType> OnCustomClothesChanged;

    const Engine::Ref<Vesk::World>& World() const { return world; }
    void SetWorld(Engine::Ref<Vesk::World> owner) { world = std::move(owner); }

    const std::vector<SkinData>& Skins() const { return skins; }
    std::vector<PlayerFaceObject*> FaceObjects() const;
    std::vector<PlayerHairObject*> HairObjects() const;
    std::vector<CustomizationManager*> AllCustomizations() const;

    const SkinData* GetSkinData(SkinColor color) const;
    Engine::Render::MaterialPtr GetSkinMaterial(SkinColor color) const;
    PlayerFaceObject* GetFace(PlayerFaceObject::State state) const;
    PlayerHairObject* GetHair(std::int32_t index) const;
    CustomHair* GetCustomHair(const std::string& usageId) const;
    CustomAccessory* GetCustomAccessory(const std::string& usageId) const;
    CustomClothes* GetCustomClothes(const std::string& usageId) const;
    std::vector<CustomizationManager*> GetCustomizations(Customization::Type type) const;
    CustomizationManager* GetClothesCustomization(::RoomType room) const;

    virtual void WakeUp();
    virtual void Load(IPersistentDataStorage& file);
    virtual void Begin();
    virtual void Save(IPersistentDataStorage& file);

    void OnWorldAttach(const Engine::Ref<Vesk::World>& owner) override { SetWorld(owner); }
    void OnWorldWakeup(Vesk::World&) override { WakeUp(); }
    void OnWorldLoad(IPersistentDataStorage& file) override { Load(file); }
    void OnWorldBegin(Vesk::World&) override { Begin(); }
    void OnWorldSave(IPersistentDataStorage& file) override { Save(file); }

private:
    // AllCustomizations in its order, without building the list (a save walks it every minute).
    template <class F>
    void ForEachCustomization(F&& visit) const {
        if (customHairs) visit(*customHairs.Get());
        if (customAccessories) visit(*customAccessories.Get());
        for (const auto& clothes : customClothes) {
            if (clothes) visit(*clothes.Get());
        }
    }

    Engine::Ref<Vesk::World> world;
};
