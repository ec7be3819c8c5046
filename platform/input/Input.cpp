/*
 * Queues injected key events and turns them into key state once per frame. InjectKey only appends
 * to the pending list; ProcessKeys, hooked into the frame loop's input phase by the first
 * injection, replays that list into the held, down and up sets that the queries read.
 */
#include "platform/input/Input.h"

#include <set>
#include <utility>
#include <vector>

#include "platform/time/FrameLoop.h"

namespace Engine::Input {

namespace {

struct KeyState {
    std::set<KeyCode> held;
    std::set<KeyCode> down;
    std::set<KeyCode> up;
    std::vector<std::pair<KeyCode, bool>> pending;
    bool hooked = false;
};

KeyState& Keys() {
    static KeyState state;
    return state;
}

}  // namespace

bool GetKey(KeyCode key) { return Keys().held.contains(key); }
bool GetKeyDown(KeyCode key) { return Keys().down.contains(key); }
bool GetKeyUp(KeyCode key) { return Keys().up.contains(key); }
bool anyKey() { return !Keys().held.empty(); }
bool anyKeyDown() { return !Keys().down.empty(); }

void InjectKey(KeyCode key, bool down) {
    KeyState& k = Keys();
    if (!k.hooked) {
        k.hooked = true;
        FrameLoop::SetPhaseHook(FramePhase::Input, "Keys", &ProcessKeys);
    }
    k.pending.emplace_back(key, down);
}

void ProcessKeys() {
    KeyState& k = Keys();
    k.down.clear();
    k.up.clear();
    for (const auto& [key, isDown] : k.pending) {
        // A repeated press of a held key inserts nothing, so it raises no second down; a release
        // likewise counts only if the key was held.
        if (isDown && k.held.insert(key).second) k.down.insert(key);
        if (!isDown && k.held.erase(key) > 0) k.up.insert(key);
    }
    k.pending.clear();
}

namespace {
bool& MultiTouch() {
    static bool enabled = true;
    return enabled;
}
}  // namespace

bool multiTouchEnabled() { return MultiTouch(); }
void SetMultiTouchEnabled(bool enabled) { MultiTouch() = enabled; }

void ResetKeysForTests() {
    MultiTouch() = true;
    // The reset does not unregister the hook, so the flag has to outlive it.
    const bool hooked = Keys().hooked;
    Keys() = KeyState{};
    Keys().hooked = hooked;
}

}  // namespace Engine::Input
