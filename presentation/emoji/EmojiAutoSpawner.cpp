#include "presentation/emoji/EmojiAutoSpawner.h"

#include "foundation/scene/WaitForSecondsScaled.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(EmojiAutoSpawner) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(timeScale, SetTimeScale);
    ENGINE_METHOD(Spawn);
    ENGINE_METHOD(Stop);
}

namespace {

// A wait on the spawner's own clock; a spawner that is gone holds it (its routine ends with it).
// `self` is the loop's own parameter, kept in the routine's frame as long as the wait, so the
// clock reads it by reference: a bare reference fits the function's own storage, where a copied
// handle would be allocated at every wait.
Tolvane::WaitForSecondsScaled ScaledWait(const Engine::Ref<EmojiAutoSpawner>& self, float seconds) {
    return Tolvane::WaitForSecondsScaled(seconds, [&self] { return self ? self->timeScale() : 0.0f; });
}

float LifespanOf(const Engine::Ref<EmojiSpawner>& anchor) { return anchor ? anchor->lifespan : 0.0f; }

void Talk(const Engine::Ref<EmojiSpawner>& anchor) {
    if (EmojiSpawner* a = anchor.Get()) a->Spawn(a->category.Value(), true);
}

}  // namespace

void EmojiAutoSpawner::OnEnable() {
    if (playOnEnable || spawn.IsRunning()) Spawn();
}

void EmojiAutoSpawner::Spawn() {
    if (spawn.IsRunning()) spawn.ForceStop();
    if (!sceneObject()->activeInHierarchy()) return;
    Engine::Ref<EmojiAutoSpawner> self(this);
    Engine::Routine loop = spawnType == SpawnType::Conversation ? ConversationLoop(self) : SingleLoop(self);
    StartCoroutine(spawn.BoolRoutine(this, std::move(loop)));
}

void EmojiAutoSpawner::Stop() { spawn.ForceStop(); }

void EmojiAutoSpawner::Reset() { emoji = GetComponentInChildren<EmojiSpawner>(true); }

Engine::Routine EmojiAutoSpawner::SingleLoop(Engine::Ref<EmojiAutoSpawner> self) {
    while (self) {
        Tolvane::WaitForSecondsScaled lifespan = ScaledWait(self, LifespanOf(self->emoji));
        co_await lifespan;
        if (!self) co_return;
        Tolvane::WaitForSecondsScaled pause = ScaledWait(self, self->spawnInterval.Rnd());
        co_await pause;
        if (!self) co_return;
        Talk(self->emoji);
    }
}

Engine::Routine EmojiAutoSpawner::ConversationLoop(Engine::Ref<EmojiAutoSpawner> self) {
    while (self) {
        Tolvane::WaitForSecondsScaled firstPause = ScaledWait(self, self->spawnInterval.Rnd());
        co_await firstPause;
        if (!self) co_return;
        Talk(self->emoji);
        Tolvane::WaitForSecondsScaled firstTalk = ScaledWait(self, LifespanOf(self->emoji));
        co_await firstTalk;
        if (!self) co_return;
        Tolvane::WaitForSecondsScaled secondPause = ScaledWait(self, self->spawnInterval.Rnd());
        co_await secondPause;
        if (!self) co_return;
        Talk(self->secondaryEmoji);
        Tolvane::WaitForSecondsScaled secondTalk = ScaledWait(self, LifespanOf(self->secondaryEmoji));
        co_await secondTalk;
    }
}
