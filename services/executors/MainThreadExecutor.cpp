#include "services/executors/MainThreadExecutor.h"

#include <deque>
#include <mutex>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace {

struct ActionQueue {
    std::mutex lock;
    std::deque<std::function<void()>> actions;
};

// Created on first use and never destroyed: SDK threads may still post while the process exits.
ActionQueue& SharedQueue() {
    static ActionQueue* queue = new ActionQueue();
    return *queue;
}

}  // namespace

MainThreadExecutor* MainThreadExecutor::Instance() { return instance_.load(std::memory_order_acquire); }

void MainThreadExecutor::Queue(std::function<void()> action) {
    ActionQueue& queue = SharedQueue();
    std::lock_guard guard(queue.lock);
    queue.actions.push_back(std::move(action));
}

std::size_t MainThreadExecutor::Pending() {
    ActionQueue& queue = SharedQueue();
    std::lock_guard guard(queue.lock);
    return queue.actions.size();
}

void MainThreadExecutor::Awake() {
    // The Ref tells whether the published one is still alive: an engine reset destroys objects
    // without their callbacks, and the slot must not stay with a dead component.
    if (registered_.Get()) return;
    registered_ = this;
    instance_.store(this, std::memory_order_release);
    if (transform()->parent() == nullptr) Engine::Object::DontDestroyOnLoad(sceneObject());
}

void MainThreadExecutor::Update() {
    ActionQueue& queue = SharedQueue();
    std::function<void()> action;
    {
        std::lock_guard guard(queue.lock);
        if (queue.actions.empty()) return;
        action = std::move(queue.actions.front());
        queue.actions.pop_front();
    }
    // Outside the lock: an action may wait for a thread that is itself posting to this queue.
    action();
}

void MainThreadExecutor::OnDestroy() {
    if (registered_.Get() != this) return;
    registered_ = nullptr;
    instance_.store(nullptr, std::memory_order_release);
}
