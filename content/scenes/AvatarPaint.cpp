/*
 * Carries the look of an avatar's model over to its separately drawn parts: materials when the
 * model reports a change, torso width by polling as well. Repaint ends in FollowWeight, so both
 * are brought up to date on enable and on every skin or clothes event, while Update runs
 * FollowWeight alone.
 */
#include "content/scenes/AvatarPaint.h"

#include "economy/world/World.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "presentation/avatar/PlayerAvatar.h"

ENGINE_REFLECT(AvatarPaint) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(thinWidth);
}

void AvatarPaint::Repaint() {
    PlayerAvatar* model = avatar.Get();
    Engine::Render::SkinnedMeshRenderer* body = model ? model->SMR() : nullptr;
    if (!body) return;
    const auto& materials = body->sharedMaterials();
    const auto paint = [&](const std::vector<Engine::Ref<Engine::Render::MeshRenderer>>& parts, int slot) {
        // The slot numbers come straight from the model, so a negative or too large one has to
        // stop here, before it indexes the vector.
        if (slot < 0 || static_cast<std::size_t>(slot) >= materials.size()) return;
        for (const auto& part : parts) {
            if (part) part->SetSharedMaterial(materials[static_cast<std::size_t>(slot)]);
        }
    };
    paint(skinParts, model->SkinMaterialIndex());
    paint(clothesParts, model->ClothesMaterialIndex());
    FollowWeight();
}

void AvatarPaint::FollowWeight() {
    PlayerAvatar* model = avatar.Get();
    Engine::Render::SkinnedMeshRenderer* body = model ? model->SMR() : nullptr;
    Engine::Transform* shape = torso.Get();
    if (!body || !shape || !body->sharedMesh() || body->sharedMesh()->blendShapeCount() == 0) return;
    const float weight = body->GetBlendShapeWeight(model->ThinnessBlendShapeIndex()) / 100.0f;
    const Engine::Vector3 scale = shape->localScale();
    // With thinWidth at 0.18, a weight of 50 becomes 0.5 and a width of 1.09; a weight of 0 gives
    // 1.
    const float width = 1.0f + thinWidth * weight;
    if (scale.x != width) shape->SetLocalScale({width, scale.y, scale.z});
}

void AvatarPaint::OnEnable() {
    if (PlayerAvatar* model = avatar.Get()) {
        model->OnSkinChanged.Add<&AvatarPaint::Repaint>(this);
        model->OnClothesChanged.Add<&AvatarPaint::Repaint>(this);
        // Remembers the model subscribed to, so that OnDisable unsubscribes from that one even if
        // avatar has been reassigned meanwhile.
        listened = avatar;
    }
    Repaint();
}

void AvatarPaint::OnDisable() {
    if (PlayerAvatar* model = listened.Get()) {
        model->OnSkinChanged.Remove<&AvatarPaint::Repaint>(this);
        model->OnClothesChanged.Remove<&AvatarPaint::Repaint>(this);
    }
    listened = nullptr;
}

void AvatarPaint::Update() {
    // The weight has no change event of its own; it moves only with the health generators.
    sinceWeight += Engine::Time::deltaTime();
    if (sinceWeight < 1.0f) return;
    sinceWeight = 0.0f;
    FollowWeight();
}
