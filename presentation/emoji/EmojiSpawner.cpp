/*
 * Keeps CurrentEmoji in step with the bubble on the anchor. Spawn ends the old bubble, then
 * records, places and sets up the new one, handing it BubbleEnded as the callback that lets go of
 * the reference. Clear searches the child objects instead of following the reference, so it also
 * reaches bubbles that Spawn never made.
 */
#include "presentation/emoji/EmojiSpawner.h"

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(EmojiSpawner) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(lifespan);
    ENGINE_METHOD(Despawn);
}

void EmojiSpawner::Awake() { Clear(); }

void EmojiSpawner::OnEnable() {
    if (clearOnEnable) Clear();
}

void EmojiSpawner::Clear() {
    std::vector<Emoji*> found = GetComponentsInChildren<Emoji>(false);
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        Engine::Ref<Emoji> e(*it);
        if (e) Engine::Object::DestroyImmediate(e->sceneObject());
    }
    CurrentEmoji = nullptr;
}

Emoji* EmojiSpawner::Spawn(const EmojiCategory* emojiCategory, bool positiveEmoji, std::optional<int> index) {
    // The selector has already logged what it could not find.
    if (!emojiCategory) return nullptr;
    // Must run before CurrentEmoji is overwritten, or the old bubble could no longer be reached to
    // end it.
    Despawn();
    Emoji* e = Emoji::Spawn(transform(), Engine::Vector3::zero(), Engine::Quaternion::identity(),
                            {Engine::Ref<Engine::Object>(this), &EmojiSpawner::BubbleEnded});
    if (!e) return nullptr;
    CurrentEmoji = e;
    // The local pose is set again after parenting, so the bubble sits exactly on the anchor.
    e->transform()->SetParent(transform(), false);
    e->transform()->SetLocalPosition(Engine::Vector3::zero());
    e->transform()->SetLocalRotation(Engine::Quaternion::identity());
    std::optional<EmojiSprite> picture;
    if (index) {
        picture = positiveEmoji ? emojiCategory->GetPositive(*index) : emojiCategory->GetNegative(*index);
    } else {
        picture = positiveEmoji ? emojiCategory->GetPositive() : emojiCategory->GetNegative();
    }
    e->SpawnSetup(picture, lifespan);
    return e;
}

void EmojiSpawner::BubbleEnded(Engine::Object& owner, const Emoji* bubble) {
    // The cast holds because Spawn passes its own spawner as the owner.
    auto& anchor = static_cast<EmojiSpawner&>(owner);
    // An anchor that has moved on to another bubble keeps it.
    if (anchor.CurrentEmoji.Get() == bubble) anchor.CurrentEmoji = nullptr;
}

void EmojiSpawner::Despawn() {
    if (Emoji* e = CurrentEmoji.Get()) e->InstantDespawn();
    CurrentEmoji = nullptr;
}
