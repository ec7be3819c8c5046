/*
 * Picks one hair template, keeps an instance of it under this object and colours it from the
 * avatar. Changes of the hair index or of the custom hair run UpdateHair, which chooses again from
 * the start; a change of skin runs UpdateSkin, which only recolours the worn instance. The avatar
 * and the world subscribed to are both remembered, so that removal reaches the same objects even
 * if the current world has moved on.
 */
#include "presentation/avatar/PlayerHair.h"

#include <algorithm>
#include <cctype>

#include "components/lifecycle/LifecycleComponents.h"
#include "economy/world/World.h"
#include "foundation/reflection/IdentityAttributes.h"
#include "foundation/scene/ObjectExtensions.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "presentation/avatar/PlayerAppearanceResource.h"
#include "presentation/custom/Customization.h"

ENGINE_REFLECT(PlayerHairObject) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(id);
}
ENGINE_REFLECT(PlayerHair) { reflect.Base<Engine::Behaviour>(); }

// Sets shared materials, so hairs of one colour use the same material object, unlike the face,
// which gets a copy. With no usable entry for the colour, the custom renderers keep what they had,
// while the skin renderers have already changed.
void PlayerHairObject::UpdateFromSkin(SkinColor color, const Engine::Render::MaterialPtr& skin) {
    for (const auto& renderer : mrWithSkinMaterial) {
        if (renderer) renderer->SetSharedMaterial(skin);
    }
    if (mrWithCustomMaterial.empty()) return;
    for (const SkinBasedMat& entry : customMaterials) {
        if (entry.tag != color || !entry.obj) continue;
        for (const auto& renderer : mrWithCustomMaterial) {
            if (renderer) renderer->SetSharedMaterial(entry.obj);
        }
        return;
    }
}

void PlayerHairObject::RegisterGUIDImplementation() {
    // Being static, the accessor has one address for the whole run. The search below relies on
    // that: a second call finds the same pointer and adds nothing.
    static const Tolvane::GUIDImplementation<PlayerHairObject> access(
        [](PlayerHairObject& hair) { return hair.id; }, [](PlayerHairObject& hair, const std::string& s) { hair.id = s; });
    auto& list = Tolvane::AppConsts::GUIDImplementations();
    if (std::find(list.begin(), list.end(), &access) == list.end()) list.push_back(&access);
}

namespace {
// Its initialiser registers the accessor while static objects are set up, with no explicit call
// needed.
[[maybe_unused]] const bool hairGuidRegistered = [] {
    PlayerHairObject::RegisterGUIDImplementation();
    return true;
}();

bool Blank(const std::optional<std::string>& text) {
    // Missing, empty and whitespace-only text all count as blank, since all_of is true for an
    // empty range. The unsigned char parameter matters: isspace is undefined for negative char
    // values other than EOF.
    return !text || std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

Vesk::World* PlayerHair::World() const { return Vesk::World::Current(); }

void PlayerHair::OnEnable() {
    RemoveListeners();
    AddListeners();
    UpdateHair();
    UpdateSkin();
}

void PlayerHair::OnDisable() { RemoveListeners(); }

// Only the subscriptions end here; the worn hair stays in place. The skin listener comes off as
// well, not just those of the world.
void PlayerHair::OnWorldDeactivated() { RemoveListeners(); }

void PlayerHair::AddListeners() {
    if (PlayerAvatar* avatar = Avatar()) {
        listenedAvatar = Engine::Ref<PlayerAvatar>(avatar);
        avatar->OnSkinChanged.Add<&PlayerHair::UpdateSkin>(this);
    }
    Vesk::World* world = World();
    // The avatar is already subscribed at this point, so skin changes still reach the hair when
    // there is no world.
    if (!world) return;
    listened = Engine::Ref<Vesk::World>(world);
    world->OnDeactivated.Add<&PlayerHair::OnWorldDeactivated>(this);
    if (WorldDynamicData* dynamic = world->DynamicData()) {
        dynamic->PlayerHairIndex().OnValueChanged.Add<&PlayerHair::UpdateHair>(this);
    }
    if (PlayerAppearanceResource* appearance = world->PlayerAppearanceResource()) {
        appearance->OnCustomHairChanged.Add<&PlayerHair::UpdateHair>(this);
    }
}

void PlayerHair::RemoveListeners() {
    if (PlayerAvatar* avatar = listenedAvatar.Get()) avatar->OnSkinChanged.Remove<&PlayerHair::UpdateSkin>(this);
    listenedAvatar = {};
    Vesk::World* world = listened.Get();
    // Cleared on every path, so a repeated call finds nothing left to remove.
    listened = {};
    if (!world) return;
    world->OnDeactivated.Remove<&PlayerHair::OnWorldDeactivated>(this);
    if (WorldDynamicData* dynamic = world->DynamicData()) {
        dynamic->PlayerHairIndex().OnValueChanged.Remove<&PlayerHair::UpdateHair>(this);
    }
    if (PlayerAppearanceResource* appearance = world->PlayerAppearanceResource()) {
        appearance->OnCustomHairChanged.Remove<&PlayerHair::UpdateHair>(this);
    }
}

void PlayerHair::UpdateHair() {
    Vesk::World* world = World();
    if (!world) return;
    PlayerAppearanceResource* appearance = world->PlayerAppearanceResource();
    PlayerHairObject* hair = nullptr;
    if (appearance && appearance->customHairs) {
        const std::optional<std::string> id = appearance->customHairs->SelectedUsageID();
        if (!Blank(id)) {
            if (CustomHair* style = appearance->GetCustomHair(*id)) hair = style->Prefab();
        }
    }
    // Also reached when an id is selected but has no style or its style has no prefab; the choice
    // then falls back as if nothing were selected.
    if (!hair) {
        if (fixedHairPrefab) {
            hair = fixedHairPrefab.Get();
        } else if (appearance && world->DynamicData()) {
            hair = appearance->GetHair(world->DynamicData()->PlayerHairIndex().value());
        }
    }
    PlayerHairObject* worn = currentHair.Get();
    if (hair) {
        // An equal hair returns without recolouring, which is why OnEnable calls UpdateSkin itself
        // after UpdateHair.
        if (worn && worn->IsTheSame(hair)) return;
        if (worn) Engine::Object::DestroyImmediate(worn->sceneObject());
        PlayerHairObject* made = Engine::Object::Instantiate(*hair, transform());
        made->sceneObject()->SetActive(true);
        Tolvane::ObjectExtensions::ResetToIdentity(made->transform());
        currentHair = Engine::Ref<PlayerHairObject>(made);
        UpdateSkin();
    } else if (worn) {
        // No source gave a hair, so the worn one is taken off and the avatar is left without any.
        Engine::Object::DestroyImmediate(worn->sceneObject());
        currentHair = {};
    }
}

void PlayerHair::UpdateSkin() {
    PlayerHairObject* hair = currentHair.Get();
    PlayerAvatar* avatar = Avatar();
    // Until the avatar has a skin material nothing is coloured, not even the renderers that would
    // take a custom material.
    if (!hair || !avatar || !avatar->LastSetSkinMaterial()) return;
    hair->UpdateFromSkin(avatar->CurrentSkinColor(), avatar->LastSetSkinMaterial());
}
