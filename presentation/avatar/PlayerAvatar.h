#pragma once
// The avatar of a room: its body (PlayerAvatar) and the parts below it (PlayerAvatarSub).
//
// PlayerAvatar reads the current world (Universe's current world) and never writes to it:
// - Creation, only with a skinned mesh renderer on the object or below: the clothes slot's
//   material (1 - skinMatIndex) gives the authored clothes id through the clothes pack (raising
//   OnClothesChanged), the skin slot's material becomes LastSetSkinMaterial.
// - Enabled: listeners off then on (on the world current now), then thinness, skin, clothes.
//   Disabled, or the listened world deactivated (a world switch): listeners off. An avatar that
//   stays enabled across a switch therefore stays detached until it is enabled again: avatars live
//   inside environment templates, which every world change rebuilds or switches.
// - Thinness: weight of blend shape 0 = 100 x min(v, 1) (0 when v < 0) with
//   v = a + (b - a) x clamp01(1 - PlayerThinness), sizeRange (a, b); nothing without a shape.
// - Skin: a new world colour applies the appearance resource's material (none when it has no
//   entry: the slot is emptied) and raises OnSkinChanged; colour None leaves the authored skin.
// - Clothes: the selected usage id of the room's clothes manager, mapped through the clothes pack;
//   applied when it differs from the last one. A world without a manager for the room gives no id:
//   the avatar keeps its authored clothes.
// - Accessories: the accessory manager's change sets CurrentAccessoryID (raising OnAccessoryChanged).
// Every update without a skinned mesh renderer or without a current world does nothing.
// PlayerClothesPack: clothes materials by the usage id of their item; a blank id is the fallback.
// Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "economy/world/WorldPersistentData.h"
#include "foundation/math/RangeFloat.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Event.h"
#include "presentation/rooms/AbstractRoomObject.h"
#include "presentation/rooms/RoomType.h"

namespace Vesk {
class World;
}
class PlayerAvatar;
class PlayerClothesPack;

class PlayerAvatar : public AbstractRoomObject<> {
public:
    PlayerAvatar() = default;
    PlayerAvatar(const PlayerAvatar& other);

    Tolvane::RangeFloat sizeRange{0.0f, 1.0f};
    std::int32_t skinMatIndex = 0;

    Engine::Event<> OnSkinChanged;
    Engine::Event<> OnClothesChanged;
    Engine::Event<> OnAccessoryChanged;

    Vesk::World* World() const;
    Engine::Render::SkinnedMeshRenderer* SMR();
    PlayerClothesPack* ClothesPack();
    static constexpr std::int32_t ThinnessBlendShapeIndex() { return 0; }
    std::int32_t SkinMaterialIndex() const { return skinMatIndex; }
    std::int32_t ClothesMaterialIndex() const { return 1 - skinMatIndex; }

    SkinColor CurrentSkinColor() const { return _currentSkinColor; }
    void SetCurrentSkinColor(SkinColor color);
    const std::optional<std::string>& CurrentClothesID() const { return _currentClothesID; }
    void SetCurrentClothesID(std::optional<std::string> id);
    const std::optional<std::string>& CurrentAccessoryID() const { return _currentAccessoryID; }
    void SetCurrentAccessoryID(std::optional<std::string> id);
    const Engine::Render::MaterialPtr& LastSetSkinMaterial() const { return lastSetSkinMaterial; }

    void UpdateThinness();
    void UpdateSkinMaterial();
    void SetSkinColor(SkinColor color);
    void SetSkinMaterial(const Engine::Render::MaterialPtr& material);
    void UpdateClothesMaterial();
    void SetClothesMaterial(const Engine::Render::MaterialPtr& material);
    void OnClothesSetChanged(::RoomType type);
    void OnAccessoryDataChanged();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddListeners();
    void RemoveListeners();
    void OnWorldDeactivated();

    Engine::Ref<Engine::Render::SkinnedMeshRenderer> _smr;
    Engine::Ref<PlayerClothesPack> _clothesPack;
    bool looked = false;
    SkinColor _currentSkinColor = SkinColor::None;
    Engine::Render::MaterialPtr lastSetSkinMaterial;
    std::optional<std::string> _currentClothesID;
    std::optional<std::string> _currentAccessoryID;
    // The world the listeners were attached to, so that they come off the same one.
    Engine::Ref<Vesk::World> listened;
};

// A part of the avatar: finds its PlayerAvatar on itself or above, once.
class PlayerAvatarSub : public Engine::Behaviour {
public:
    PlayerAvatar* Avatar();

protected:
    PlayerAvatarSub() = default;
    PlayerAvatarSub(const PlayerAvatarSub& other) : Behaviour(other) {}

private:
    Engine::Ref<PlayerAvatar> _avatar;
};

class PlayerClothesPack : public PlayerAvatarSub {
public:
    struct ClothesMat {
        std::optional<std::string> id;
        Engine::Render::MaterialPtr mat;
    };

    std::vector<ClothesMat> materials;

    std::optional<std::string> GetID(const Engine::Render::MaterialPtr& material) const;
    Engine::Render::MaterialPtr GetMaterial(const std::optional<std::string>& id) const;
};

// Marks the objects whose look follows the skin colour; no behaviour of its own.
class PlayerSkinBasedSwitcher : public Engine::Behaviour {};
