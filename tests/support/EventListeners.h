#pragma once
// Components for tests of event delivery to engine objects that die while they are registered.
//
// Hearer notes each call in a journal ("label:value", or "label after OnDestroy:value" when it is
// called after its own OnDestroy), then may destroy another object and run an extra action from
// inside its call. The journal lives outside the component, so a call on a dead Hearer shows in
// it (and is a heap-use-after-free under the address sanitizer once its memory is gone).
// FrameHook runs an action from its Update, once, to raise an event inside a frame.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace TestSupport {

class Hearer : public Engine::Behaviour {
public:
    std::string label;
    std::vector<std::string>* journal = nullptr;
    // Destroyed at once (DestroyImmediate) from inside this listener's next call.
    Engine::Ref<Engine::SceneObject> victim;
    // Run from inside the next call, after the victim's destruction.
    std::function<void()> also;

    void Hear(int value) {
        journal->push_back(label + (afterDestroy ? " after OnDestroy" : "") + ":" + std::to_string(value));
        if (Engine::SceneObject* target = victim.Get()) {
            victim = nullptr;
            Engine::Object::DestroyImmediate(target);
        }
        if (auto run = std::exchange(also, nullptr)) run();
    }

protected:
    void OnDestroy() override { afterDestroy = true; }

private:
    bool afterDestroy = false;
};

class FrameHook : public Engine::Behaviour {
public:
    std::function<void()> action;

protected:
    void Update() override {
        if (auto run = std::exchange(action, nullptr)) run();
    }
};

}  // namespace TestSupport
