#pragma once
// AsyncOperation: the handle of a background scene load (SceneManager::LoadSceneAsync).
//
// Contract (frames as counted by Time::frameCount(); the scene work runs at the beginning of each
// frame, before Start and the updates):
// - progress() is 0 when requested; in the first frame after the request the scene counts as
//   loaded and progress reads 0.9. It stays at 0.9 while allowSceneActivation is false.
// - Activation (building the scene, its Awake/OnEnable, unloading the other scenes in single
//   mode) happens in the first processed frame after the frame in which activation was allowed;
//   with activation allowed from the start, that is the first frame after the request. Then
//   progress is 1, isDone() is true and completed() is raised once, after the scene's
//   sceneLoaded notification.
// - Operations activate in request order: one held back also holds back the ones requested after
//   it (they may reach 0.9, but wait for it).
// - A request for an unknown scene gives an invalid operation (isValid() false, already done)
//   and an error log.
// - Copies share one operation. A timed routine can wait for it (co_await op): it resumes in the
//   routine phase of the first frame, after the one in which the wait began, at which it is done.
// - Handlers added to completed() after completion are not called.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/Event.h"

namespace Engine {

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    AsyncOperation() = default;

    bool isValid() const { return state_ != nullptr && state_->valid; }
    float progress() const { return state_ ? state_->progress : 1.0f; }
    bool isDone() const { return state_ ? state_->done : true; }
    bool allowSceneActivation() const { return state_ ? state_->allowActivation : true; }
    void SetAllowSceneActivation(bool allow);
    const std::string& sceneName() const;
    Event<AsyncOperation>& completed();

    friend bool operator==(const AsyncOperation& a, const AsyncOperation& b) { return a.state_ == b.state_; }

    // The shared state, for the scene manager.
    struct State {
        std::string sceneName;
        LoadSceneMode mode = LoadSceneMode::Single;
        bool valid = true;
        float progress = 0.0f;
        bool loaded = false;  // reached 0.9
        bool done = false;
        bool allowActivation = true;
        std::int64_t requestFrame = 0;
        std::int64_t allowFrame = 0;  // frame in which activation was last allowed
        Event<AsyncOperation> completed;
    };
    explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}
    const std::shared_ptr<State>& state() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

}  // namespace Engine
