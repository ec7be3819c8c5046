/*
 * Keeps the avatar's mesh in step with the world: thinness through a blend shape, skin and clothes
 * through material slots, and the accessory through an id and an event. OnEnable subscribes to the
 * world and then reads its state once, since changes made while disabled were not heard. The skin
 * and clothes updates compare the world's choice with the stored one, change the renderer, store
 * the choice and raise the avatar's own event. PlayerAvatarSub finds the avatar for components
 * below it, and PlayerClothesPack maps between clothes ids and materials.
 */
#include "presentation/avatar/PlayerAvatar.h"

#include <algorithm>
#include <cctype>

#include "economy/world/World.h"
#include "platform/runtime/Reflection.h"
#include "presentation/avatar/PlayerAppearanceResource.h"
#include "presentation/rooms/AbstractRoom.h"

ENGINE_REFLECT(PlayerAvatar) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(sizeRange);
    ENGINE_FIELD(skinMatIndex);
}
ENGINE_REFLECT(PlayerClothesPack) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(PlayerSkinBasedSwitcher) { reflect.Base<Engine::Behaviour>(); }

namespace {
// True for absent, empty and all-space text. The lambda takes unsigned char because std::isspace
// is undefined for negative char values.
bool Blank(const std::optional<std::string>& text) {
    return !text || std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

// Events and caches belong to one avatar: a clone finds its own renderer and starts unheard.
PlayerAvatar::PlayerAvatar(const PlayerAvatar& other)
    : AbstractRoomObject<>(other), sizeRange(other.sizeRange), skinMatIndex(other.skinMatIndex) {}

Vesk::World* PlayerAvatar::World() const { return Vesk::World::Current(); }

// Searches on first use and caches the result; while the reference is empty, each call searches
// again. ClothesPack works the same way.
Engine::Render::SkinnedMeshRenderer* PlayerAvatar::SMR() {
    if (!_smr && sceneObject()) {
        _smr = Engine::Ref<Engine::Render::SkinnedMeshRenderer>(
            sceneObject()->GetComponentInChildren<Engine::Render::SkinnedMeshRenderer>(true));
    }
    return _smr.Get();
}

PlayerClothesPack* PlayerAvatar::ClothesPack() {
    if (!_clothesPack && sceneObject()) {
        _clothesPack = Engine::Ref<PlayerClothesPack>(sceneObject()->GetComponentInChildren<PlayerClothesPack>(true));
    }
    return _clothesPack.Get();
}

// Stores the value before raising the event, so listeners read the new colour. The event is raised
// even for an equal value; callers that want to avoid that compare first, as UpdateSkinMaterial
// does. The two setters below follow the same pattern.
void PlayerAvatar::SetCurrentSkinColor(SkinColor color) {
    _currentSkinColor = color;
    OnSkinChanged.Invoke();
}

void PlayerAvatar::SetCurrentClothesID(std::optional<std::string> id) {
    _currentClothesID = std::move(id);
    OnClothesChanged.Invoke();
}

void PlayerAvatar::SetCurrentAccessoryID(std::optional<std::string> id) {
    _currentAccessoryID = std::move(id);
    OnAccessoryChanged.Invoke();
}

// Takes the starting state from the authored mesh: the clothes id that belongs to the material in
// the clothes slot, and the material in the skin slot. OnEnable's updates then have something to
// compare with.
void PlayerAvatar::Awake() {
    Engine::Render::SkinnedMeshRenderer* smr = SMR();
    if (!smr) return;
    const auto& shared = smr->sharedMaterials();
    const auto clothesSlot = ClothesMaterialIndex();
    if (PlayerClothesPack* pack = ClothesPack()) {
        // A slot outside the renderer's list skips the read and leaves the id as it was; with two
        // materials, the slots 0 and 1 pass.
        if (clothesSlot >= 0 && static_cast<std::size_t>(clothesSlot) < shared.size()) {
            SetCurrentClothesID(pack->GetID(shared[static_cast<std::size_t>(clothesSlot)]));
        }
    }
    if (skinMatIndex >= 0 && static_cast<std::size_t>(skinMatIndex) < shared.size()) {
        lastSetSkinMaterial = shared[static_cast<std::size_t>(skinMatIndex)];
    }
}

void PlayerAvatar::OnEnable() {
    // Drops the subscriptions of an earlier enable, so that no handler is added twice.
    RemoveListeners();
    AddListeners();
    UpdateThinness();
    UpdateSkinMaterial();
    UpdateClothesMaterial();
}

void PlayerAvatar::OnDisable() { RemoveListeners(); }

// After this the avatar hears nothing from a world until OnEnable subscribes again.
void PlayerAvatar::OnWorldDeactivated() { RemoveListeners(); }

void PlayerAvatar::AddListeners() {
    Vesk::World* world = World();
    if (!world) return;
    // World() gives whichever world is current, which may be another one by the time
    // RemoveListeners runs, so the subscribed world is kept here.
    listened = Engine::Ref<Vesk::World>(world);
    world->OnDeactivated.Add<&PlayerAvatar::OnWorldDeactivated>(this);
    if (WorldDynamicData* dynamic = world->DynamicData()) {
        dynamic->PlayerThinness().OnValueChanged.Add<&PlayerAvatar::UpdateThinness>(this);
    }
    if (WorldPersistentData* persistent = world->PersistentData()) {
        persistent->SkinColor().OnValueChanged.Add<&PlayerAvatar::UpdateSkinMaterial>(this);
    }
    if (PlayerAppearanceResource* appearance = world->PlayerAppearanceResource()) {
        appearance->OnCustomClothesChanged.Add<&PlayerAvatar::OnClothesSetChanged>(this);
        appearance->OnCustomAccessoryChanged.Add<&PlayerAvatar::OnAccessoryDataChanged>(this);
    }
}

void PlayerAvatar::RemoveListeners() {
    Vesk::World* world = listened.Get();
    // Cleared before the unsubscribing, so a second call finds no world and returns at once. That
    // makes it fine to call this on disable, on deactivation and before each subscribe.
    listened = {};
    if (!world) return;
    world->OnDeactivated.Remove<&PlayerAvatar::OnWorldDeactivated>(this);
    if (WorldDynamicData* dynamic = world->DynamicData()) {
        dynamic->PlayerThinness().OnValueChanged.Remove<&PlayerAvatar::UpdateThinness>(this);
    }
    if (WorldPersistentData* persistent = world->PersistentData()) {
        persistent->SkinColor().OnValueChanged.Remove<&PlayerAvatar::UpdateSkinMaterial>(this);
    }
    if (PlayerAppearanceResource* appearance = world->PlayerAppearanceResource()) {
        appearance->OnCustomClothesChanged.Remove<&PlayerAvatar::OnClothesSetChanged>(this);
        appearance->OnCustomAccessoryChanged.Remove<&PlayerAvatar::OnAccessoryDataChanged>(this);
    }
}

void PlayerAvatar::UpdateThinness() {
    Vesk::World* world = World();
    Engine::Render::SkinnedMeshRenderer* smr = SMR();
    if (!world || !smr || !world->DynamicData() || smr->blendShapeCount() == 0) return;
    const float t = world->DynamicData()->PlayerThinness().value();
    // Thinness runs against the range: 1 gives sizeRange.a and 0 gives sizeRange.b. With a = 0.2,
    // b = 0.8 and a thinness of 0.25, the factor is 0.75 and v is 0.2 + 0.6 * 0.75 = 0.65.
    const float v = sizeRange.a + (sizeRange.b - sizeRange.a) * std::clamp(1.0f - t, 0.0f, 1.0f);
    // The weight is a percentage held between 0 and 100: 0.65 becomes 65, while 1.3 gives 100 and
    // -0.1 gives 0.
    smr->SetBlendShapeWeight(ThinnessBlendShapeIndex(), v < 0.0f ? 0.0f : std::min(v, 1.0f) * 100.0f);
}

void PlayerAvatar::UpdateSkinMaterial() {
    Vesk::World* world = World();
    if (!world || !world->PersistentData()) return;
    const SkinColor color = world->PersistentData()->SkinColor().value();
    // An unchanged colour neither rewrites the materials nor raises OnSkinChanged, so enabling
    // again costs little.
    if (color != _currentSkinColor) SetSkinColor(color);
}

void PlayerAvatar::SetSkinColor(SkinColor color) {
    Vesk::World* world = World();
    PlayerAppearanceResource* appearance = world ? world->PlayerAppearanceResource() : nullptr;
    // The material goes on before the colour is stored, so a listener of OnSkinChanged finds the
    // mesh already updated.
    SetSkinMaterial(appearance ? appearance->GetSkinMaterial(color) : nullptr);
    SetCurrentSkinColor(color);
}

void PlayerAvatar::SetSkinMaterial(const Engine::Render::MaterialPtr& material) {
    Engine::Render::SkinnedMeshRenderer* smr = SMR();
    if (!smr) return;
    // Changes one slot in a copy and hands the whole list back, so the other slots keep their
    // materials.
    std::vector<Engine::Render::MaterialPtr> shared = smr->sharedMaterials();
    if (skinMatIndex < 0 || static_cast<std::size_t>(skinMatIndex) >= shared.size()) return;
    shared[static_cast<std::size_t>(skinMatIndex)] = material;
    smr->SetSharedMaterials(std::move(shared));
    lastSetSkinMaterial = material;
}

void PlayerAvatar::UpdateClothesMaterial() {
    Vesk::World* world = World();
    PlayerClothesPack* pack = ClothesPack();
    AbstractRoom* room = Room();
    // The room is needed because its type decides which clothes manager applies.
    if (!world || !pack || !room) return;
    PlayerAppearanceResource* appearance = world->PlayerAppearanceResource();
    CustomizationManager* manager = appearance ? appearance->GetClothesCustomization(room->roomType()) : nullptr;
    // No clothes category for this room: the authored clothes stay.
    if (!manager) return;
    std::optional<std::string> id = manager->SelectedUsageID();
    // Two absent ids also count as equal. The id that Awake read from the mesh is compared too, so
    // authored clothes that already match the selection are not set again.
    if (id == _currentClothesID) return;
    // Has to come before the next line, which moves the id away and raises OnClothesChanged;
    // listeners then see the new material.
    SetClothesMaterial(pack->GetMaterial(id));
    SetCurrentClothesID(std::move(id));
}

void PlayerAvatar::SetClothesMaterial(const Engine::Render::MaterialPtr& material) {
    Engine::Render::SkinnedMeshRenderer* smr = SMR();
    if (!smr) return;
    std::vector<Engine::Render::MaterialPtr> shared = smr->sharedMaterials();
    const auto slot = ClothesMaterialIndex();
    if (slot < 0 || static_cast<std::size_t>(slot) >= shared.size()) return;
    shared[static_cast<std::size_t>(slot)] = material;
    smr->SetSharedMaterials(std::move(shared));
}

// A clothes manager serves one room type, so a change meant for another room is passed over.
void PlayerAvatar::OnClothesSetChanged(::RoomType type) {
    AbstractRoom* room = Room();
    if (room && room->roomType() == type) UpdateClothesMaterial();
}

// Touches no model itself: storing the id raises OnAccessoryChanged, and PlayerAccessories answers
// by giving its locators the newly selected set.
void PlayerAvatar::OnAccessoryDataChanged() {
    Vesk::World* world = World();
    PlayerAppearanceResource* appearance = world ? world->PlayerAppearanceResource() : nullptr;
    if (!appearance || !appearance->customAccessories) return;
    SetCurrentAccessoryID(appearance->customAccessories->SelectedUsageID());
}

// The avatar found first is cached, so moving this object under another avatar does not change the
// answer while the first one lives. Without an avatar, each call searches again.
PlayerAvatar* PlayerAvatarSub::Avatar() {
    if (!_avatar && sceneObject()) _avatar = Engine::Ref<PlayerAvatar>(sceneObject()->GetComponentInParent<PlayerAvatar>(true));
    return _avatar.Get();
}

// The first entry with this material wins. Awake stores the result as the current id, so an
// unlisted material starts the avatar with no id.
std::optional<std::string> PlayerClothesPack::GetID(const Engine::Render::MaterialPtr& material) const {
    for (const ClothesMat& entry : materials) {
        if (entry.mat == material) return entry.id;
    }
    return std::nullopt;
}

// Works in two passes: first an entry with this id that has a material, then the first entry with
// a blank id as the default. With entries "red", "blue" and a blank one, "green" matches nothing
// and gets the blank entry's material. A "red" entry without a material falls through to the same
// default.
Engine::Render::MaterialPtr PlayerClothesPack::GetMaterial(const std::optional<std::string>& id) const {
    for (const ClothesMat& entry : materials) {
        if (entry.id == id && entry.mat) return entry.mat;
    }
    for (const ClothesMat& entry : materials) {
        if (Blank(entry.id)) return entry.mat;
    }
    return nullptr;
}
