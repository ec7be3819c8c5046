/*
 * Implements the parts of the load handle that change shared state or must cope with having none.
 */
#include "platform/core/AsyncOperation.h"

#include "platform/time/Time.h"

namespace Engine {

void AsyncOperation::SetAllowSceneActivation(bool allow) {
    if (!state_) return;
    // Only the change from held back to allowed records the frame; allowing again leaves it as it
    // was.
    if (allow && !state_->allowActivation) state_->allowFrame = Time::frameCount();
    state_->allowActivation = allow;
}

const std::string& AsyncOperation::sceneName() const {
    static const std::string none;
    return state_ ? state_->sceneName : none;
}

Event<AsyncOperation>& AsyncOperation::completed() {
    if (!state_) {
        state_ = std::make_shared<State>();
        state_->valid = false;
        state_->done = true;
        state_->progress = 1.0f;
    }
    return state_->completed;
}

}  // namespace Engine
