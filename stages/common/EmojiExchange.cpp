/*
 * Alternates two spawners in an endless coroutine, with the pop and the wait of each turn supplied
 * by the caller. Run looks the spawner up afresh each turn, pops it, then awaits the routine that
 * `wait` returns.
 */
#include "stages/common/EmojiExchange.h"

#include <memory>
#include <utility>

namespace EmojiExchange {

namespace {

Engine::Routine PlainWait(float seconds) { co_await Engine::WaitForSeconds(seconds); }

}  // namespace

Engine::Routine Run(Engine::Ref<EmojiSpawner> first, Engine::Ref<EmojiSpawner> second, Turns turns) {
    auto shared = std::make_shared<Turns>(std::move(turns));
    for (bool firstTurn = true;; firstTurn = !firstTurn) {
        EmojiSpawner* spawner = firstTurn ? first.Get() : second.Get();
        // An empty `pop` is skipped, but `wait` is called unchecked, so it must be set.
        if (spawner && shared->pop) shared->pop(*spawner);
        Engine::Routine wait = shared->wait(spawner);
        co_await std::move(wait);
    }
}

std::function<void(EmojiSpawner&)> PopPositive() {
    return [](EmojiSpawner& spawner) { spawner.Spawn(true); };
}

std::function<Engine::Routine(EmojiSpawner*)> WaitLifespanPlain() {
    // The lifespan is read as each turn begins.
    return [](EmojiSpawner* spawner) { return PlainWait(spawner ? spawner->lifespan : 1.0f); };
}

}  // namespace EmojiExchange
