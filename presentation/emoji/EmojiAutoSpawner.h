#pragma once
// EmojiAutoSpawner: keeps one anchor (Individual) or a pair of anchors (Conversation) talking in
// bubbles. Every wait runs on timeScale, read each frame (the room's speed-up drives it).
// - Individual: wait the anchor's lifespan, wait an interval, a positive bubble; again.
// - Conversation: an interval, the first anchor's bubble and its lifespan, an interval, the
//   second anchor's bubble and its lifespan; again.
// - Enabled: the loop starts when playOnEnable is set or the loop was running when the object was
//   switched off. Spawn() restarts the loop, Stop() ends it (and the next enable leaves it off
//   unless playOnEnable is set). A missing anchor skips its bubble.
#include <cstdint>

#include "foundation/math/RangeFloat.h"
#include "foundation/scene/Brisquel.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiSpawner.h"

class EmojiAutoSpawner : public Engine::Behaviour {
public:
    enum class SpawnType : std::int32_t { Individual = 0, Conversation = 1 };

    EmojiAutoSpawner() = default;
    EmojiAutoSpawner(const EmojiAutoSpawner& other)
        : Engine::Behaviour(other),
          spawnType(other.spawnType),
          spawnInterval(other.spawnInterval),
          emoji(other.emoji),
          secondaryEmoji(other.secondaryEmoji),
          playOnEnable(other.playOnEnable),
          _timeScale(other._timeScale) {}

    SpawnType spawnType = SpawnType::Individual;
    Tolvane::RangeFloat spawnInterval{0.0f, 0.0f};
    Engine::Ref<EmojiSpawner> emoji;
    Engine::Ref<EmojiSpawner> secondaryEmoji;
    bool playOnEnable = true;
    Brisquel::Utils::BoolCoroutine spawn;

    float timeScale() const { return _timeScale; }
    void SetTimeScale(float value) { _timeScale = value; }

    void Spawn();
    void Stop();
    // The editor's reset: the first anchor among the children.
    void Reset();

protected:
    void OnEnable() override;

private:
    static Engine::Routine SingleLoop(Engine::Ref<EmojiAutoSpawner> self);
    static Engine::Routine ConversationLoop(Engine::Ref<EmojiAutoSpawner> self);

    float _timeScale = 1.0f;
};
