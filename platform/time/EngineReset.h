#pragma once
// ResetForTests: a fresh engine in the same process, for test isolation. Destroys every routine
// and every scene object without running callbacks, forgets registered scenes, scene
// notification handlers and hooks, and resets the clocks and the application state. Execution
// order registrations and instance id counters are kept (ids are never reused).
namespace Engine {

void ResetForTests();

}  // namespace Engine
