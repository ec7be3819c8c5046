#pragma once
// EmojiExchange: two emoji spawners taking turns, as a conversation: the first pops a bubble,
// the caller's wait for that turn runs, then the second, and so on until the routine is stopped
// (or its host hidden). The caller gives how a turn pops (category, mood, an animation of its
// own) and how long it lasts (the spawner's lifespan, plain or scaled). A spawner that is gone
// skips its pop but its turn still waits, so a conversation never spins.
#include <functional>

#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiSpawner.h"

namespace EmojiExchange {

struct Turns {
    std::function<void(EmojiSpawner&)> pop;
    // The wait of a turn, given the spawner that just popped (null when it is gone).
    std::function<Engine::Routine(EmojiSpawner*)> wait;
};

Engine::Routine Run(Engine::Ref<EmojiSpawner> first, Engine::Ref<EmojiSpawner> second, Turns turns);

// The usual pops and waits.
std::function<void(EmojiSpawner&)> PopPositive();
std::function<Engine::Routine(EmojiSpawner*)> WaitLifespanPlain();

}  // namespace EmojiExchange
