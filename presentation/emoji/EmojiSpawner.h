#pragma once
// EmojiSpawner: the anchor at which one character's bubbles show, one at a time.
//
// - At creation, and when enabled with clearOnEnable: every active bubble on the anchor or below
//   it is destroyed at once (bubbles left in an authored scene; the pool is not involved).
// - Spawn(category, positive, index): the shown bubble ends (back to the pool) and a new one from
//   the pool sits on the anchor with a picture of the category (the given index, else a random
//   one) for `lifespan` seconds; it clears CurrentEmoji when it ends, unless the anchor has moved
//   on to another bubble. Without a category nothing is shown and the current bubble stays.
// - Spawn(positive[, index]) uses the anchor's own category. Despawn(): ends the shown bubble.
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "presentation/emoji/Emoji.h"
#include "presentation/emoji/EmojiManager.h"

class EmojiSpawner : public Engine::Behaviour {
public:
    EmojiSpawner() = default;
    EmojiSpawner(const EmojiSpawner& other)
        : Engine::Behaviour(other), category(other.category), lifespan(other.lifespan), clearOnEnable(other.clearOnEnable) {}

    EmojiSelector category;
    float lifespan = 0.0f;
    bool clearOnEnable = false;
    Engine::Ref<Emoji> CurrentEmoji;

    Emoji* Spawn(bool positiveEmoji) { return Spawn(category.Value(), positiveEmoji, std::nullopt); }
    Emoji* Spawn(bool positiveEmoji, std::optional<int> index) { return Spawn(category.Value(), positiveEmoji, index); }
    Emoji* Spawn(const EmojiCategory* emojiCategory, bool positiveEmoji, std::optional<int> index = std::nullopt);
    void Despawn();
    void Clear();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static void BubbleEnded(Engine::Object& owner, const Emoji* bubble);
};
