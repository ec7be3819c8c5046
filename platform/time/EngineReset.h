#pragma once
// ResetForTests: a fresh engine in the same process, for test isolation. Destroys every routine
// and every scene object without running callbacks, forgets registered scenes, scene
// notification handlers and hooks, and resets the clocks and the application state. Execution
// order registrations and instance id counters are kept (ids are never reused).
// The process-wide state of the engine and the game registered with GlobalState (GlobalState.h)
// is cleared too, last, once the scene objects are gone: this one call is a test's whole reset
// but for the asset registry, the pools and the preference store, which a test resets after it.
// Engine modules outside the core (tweens, animators) keep process-wide state of their own: they
// register a handler once, and every ResetForTests runs the handlers, in the order added, before
// the scene objects go (so that nothing they hold outlives its objects unnoticed).
#include <functional>

namespace Engine {

void ResetForTests();
void AddResetHandler(std::function<void()> handler);

}  // namespace Engine
