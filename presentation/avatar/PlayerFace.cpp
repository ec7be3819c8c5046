/*
 * Puts a face instance under this object and keeps its skin material in step with the avatar's
 * skin colour. Enabling subscribes first, then creates a face if none is worn, then recolours;
 * later colour changes arrive through the avatar's event and run UpdateSkin alone. UpdateFace ends
 * with a recolour too, because a fresh instance still carries its template's material.
 */
#include "presentation/avatar/PlayerFace.h"

#include "economy/world/World.h"
#include "foundation/scene/ObjectExtensions.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "presentation/avatar/PlayerAppearanceResource.h"

ENGINE_REFLECT(PlayerFaceObject) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(id);
    ENGINE_FIELD(state);
}
ENGINE_REFLECT(PlayerFace) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(defaultState);
}

void PlayerFaceObject::UpdateSkin(SkinColor color) {
    if (color == SkinColor::None) color = SkinColor::White;
    Engine::Render::Renderer* renderer = rend.Get();
    if (!renderer) return;
    // Entries with the right tag but no material are skipped, so a later entry with the same tag
    // can still match.
    for (const SkinMat& entry : skinMats) {
        if (entry.tag != color || !entry.obj) continue;
        // The face's own instance: the shared face material stays as authored.
        renderer->SetMaterial(std::make_shared<Engine::Render::Material>(*entry.obj));
        return;
    }
}

Vesk::World* PlayerFace::World() { return Avatar() ? Vesk::World::Current() : nullptr; }

void PlayerFace::OnEnable() {
    RemoveListeners();
    AddListeners();
    // A face put on earlier survives disabling and enabling; defaultState only fills the gap when
    // none is worn.
    if (!currentFace) UpdateFace(defaultState);
    UpdateSkin();
}

void PlayerFace::OnDisable() { RemoveListeners(); }

void PlayerFace::AddListeners() {
    if (PlayerAvatar* avatar = Avatar()) {
        listenedAvatar = Engine::Ref<PlayerAvatar>(avatar);
        avatar->OnSkinChanged.Add<&PlayerFace::UpdateSkin>(this);
    }
}

void PlayerFace::RemoveListeners() {
    // Removal goes to the remembered avatar, the one that was subscribed to, without a new lookup.
    if (PlayerAvatar* avatar = listenedAvatar.Get()) avatar->OnSkinChanged.Remove<&PlayerFace::UpdateSkin>(this);
    listenedAvatar = {};
}

void PlayerFace::UpdateFace(PlayerFaceObject::State state) {
    Vesk::World* world = World();
    PlayerAppearanceResource* appearance = world ? world->PlayerAppearanceResource() : nullptr;
    if (!appearance) return;
    PlayerFaceObject* face = appearance->GetFace(state);
    if (!face) return;
    PlayerFaceObject* worn = currentFace.Get();
    if (worn && worn->IsTheSame(face)) return;
    if (worn) Engine::Object::DestroyImmediate(worn->sceneObject());
    PlayerFaceObject* made = Engine::Object::Instantiate(*face, transform());
    made->sceneObject()->SetActive(true);
    Tolvane::ObjectExtensions::ResetToIdentity(made->transform());
    // Must be stored before UpdateSkin, which colours whatever currentFace points to.
    currentFace = Engine::Ref<PlayerFaceObject>(made);
    UpdateSkin();
}

void PlayerFace::UpdateSkin() {
    PlayerFaceObject* face = currentFace.Get();
    PlayerAvatar* avatar = Avatar();
    if (face && avatar) face->UpdateSkin(avatar->CurrentSkinColor());
}
