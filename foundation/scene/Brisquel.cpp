/*
 * Spawns pooled copies, rotates 2D points, runs an action at intervals and tracks one coroutine at
 * a time. The tracker holds the lasting state: BoolRoutine hands its State to Run, and both Run
 * and ForceStop go through StopLast to end the previous routine. The interval timer instead keeps
 * its count in a static shared by its callers.
 */
#include "foundation/scene/Brisquel.h"

#include <cmath>

#include "foundation/scene/ObjectExtensions.h"
#include "platform/time/Time.h"

namespace Brisquel {

Engine::SceneObject* Extensions::QuickSpawn(Engine::Transform* parent, const Engine::SceneObject& original,
                                            const Engine::Vector3& position, const Engine::Quaternion& rotation) {
    Engine::Pool::SetCurrentParent(parent);
    Engine::SceneObject* spawned = Engine::Pool::Spawn(original, position, rotation, parent);
    Engine::Pool::SetCurrentParent(nullptr);
    if (spawned) Restart(spawned);
    return spawned;
}

void Extensions::Restart(Engine::SceneObject* spawned) {
    spawned->SetActive(false);
    spawned->SetActive(true);
}

void Extensions::Reset(Engine::Transform* transform) { Tolvane::ObjectExtensions::ResetToIdentity(transform); }

// The angle goes straight to sin and cos, so it is in radians: (2, 1) about (1, 1) by pi/2 lands
// on (1, 2).
Engine::Vector2 Math::RotateAround(const Engine::Vector2& point, const Engine::Vector2& pivot, float degree) {
    const float s = std::sin(degree);
    const float c = std::cos(degree);
    const float x = point.x - pivot.x;
    const float y = point.y - pivot.y;
    return {pivot.x + x * c - y * s, pivot.y + x * s + y * c};
}

namespace Utils {

void UpdateUtils::Update(float waitTime, const std::function<void()>& action) {
    CurrentTime += Engine::Time::deltaTime();
    if (CurrentTime >= waitTime) {
        if (action) action();
        // The overshoot is dropped: with waitTime 1 and frames of 0.4 the action runs at 1.2 and
        // counting restarts from 0, not 0.2.
        CurrentTime = 0.0f;
    }
}

BoolCoroutine::BoolCoroutine() : state_(std::make_shared<State>()) {}
// A copy gets its own State, as a shared one would let one tracker stop the other's routine.
BoolCoroutine::BoolCoroutine(const BoolCoroutine&) : state_(std::make_shared<State>()) {}
BoolCoroutine& BoolCoroutine::operator=(const BoolCoroutine& other) {
    if (this != &other) state_ = std::make_shared<State>();
    return *this;
}
BoolCoroutine::~BoolCoroutine() = default;

void BoolCoroutine::StopLast(State& state) {
    if (!state.currentRoutine) return;
    if (Engine::Behaviour* host = state.routineHost.Get()) host->StopCoroutine(state.currentRoutine);
}

Engine::Routine BoolCoroutine::BoolRoutine(Engine::Behaviour* host, Engine::Routine routine) {
    return Run(state_, Engine::Ref<Engine::Behaviour>(host), std::move(routine));
}

Engine::Routine BoolCoroutine::Run(std::shared_ptr<State> state, Engine::Ref<Engine::Behaviour> host,
                                   Engine::Routine routine) {
    StopLast(*state);
    state->isRunning = true;
    // The number tells runs apart: if run 2 starts while run 1 waits, run 1 finds runs at 2 and
    // leaves the flag alone.
    const std::uint64_t run = ++state->runs;
    if (!state->currentMono) state->currentMono = host;
    Engine::Behaviour* target = host.Get();
    if (!target) co_return;
    const Engine::RoutineHandle handle = target->StartCoroutine(std::move(routine));
    state->currentRoutine = handle;
    state->routineHost = host;
    if (handle) co_await handle;
    // A later run owns the flag from the moment it began.
    if (state->runs == run) state->isRunning = false;
}

void BoolCoroutine::ForceStop() {
    state_->isRunning = false;
    StopLast(*state_);
}

}  // namespace Utils

}  // namespace Brisquel
