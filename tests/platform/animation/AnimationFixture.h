/*
 * Builds animator data in memory: small helpers fill clips, states, transitions, parameters and
 * layers, a controller takes them in, and an actor object plays it. Clips and controllers are
 * handed out as raw pointers and owned by the fixture; the other parts are plain values.
 * Behaviours in the states and a receiver component on the actor write to the shared trace.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/ClipEvents.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "tests/support/EngineFixture.h"

namespace AnimationTests {

using namespace Engine::Animation;

// Everything the state behaviours and clip event receivers of a test saw, in order.
std::vector<std::string>& Trace();

class Recorder : public StateMachineBehaviour {
public:
    // Starts each line. It is a serialized field, so a state's data can set it: {"label", "x"}
    // gives "x enter A", while empty data leaves "rec".
    std::string label = "rec";
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(Animator&, const AnimatorStateInfo& info, int layer) override;
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int layer) override;
    void OnStateMove(Animator&, const AnimatorStateInfo&, int) override;
};

// Fails on entering a state only, so that a test can see what still runs after the exception.
class Thrower : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override;
};

class Listener : public Engine::Behaviour {
public:
    void Ping();
    void Step(int foot);
    void Say(const std::string& text);
    void Weigh(float amount);
};

class AnimationFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The trace is a function static and outlives a test; without this, comparing the whole
        // list would meet lines of earlier tests.
        Trace().clear();
    }

    // The clip lives on the heap, so the returned pointer stays valid while clips_ grows. Events
    // are stored in the order given, which need not be time order.
    AnimationClip* Clip(const std::string& name, float length, bool loop, std::vector<AnimationEvent> events = {}) {
        auto clip = std::make_unique<AnimationClip>();
        clip->SetName(name);
        clip->length = length;
        clip->loop = loop;
        clip->events = std::move(events);
        clips_.push_back(std::move(clip));
        return clips_.back().get();
    }
    // Sets the int parameter only: an event for "Say" made here is traced as "say " with no text.
    static AnimationEvent Event(float time, std::string function, int intParameter = 0) {
        AnimationEvent e;
        e.time = time;
        e.functionName = std::move(function);
        e.intParameter = intParameter;
        return e;
    }
    static AnimatorState State(std::string name, AnimationClip* clip = nullptr) {
        AnimatorState s;
        s.name = std::move(name);
        s.clip = clip;
        return s;
    }
    static AnimatorStateTransition To(std::string target, std::vector<AnimatorCondition> conditions = {}) {
        AnimatorStateTransition t;
        t.to = std::move(target);
        t.conditions = std::move(conditions);
        return t;
    }
    static AnimatorControllerParameter Param(std::string name, AnimatorControllerParameterType type) {
        AnimatorControllerParameter p;
        p.name = std::move(name);
        p.type = type;
        return p;
    }
    RuntimeAnimatorController* Controller(std::vector<AnimatorControllerParameter> parameters,
                                          std::vector<AnimatorControllerLayer> layers) {
        auto controller = std::make_unique<RuntimeAnimatorController>();
        controller->parameters = std::move(parameters);
        controller->layers = std::move(layers);
        controllers_.push_back(std::move(controller));
        return controllers_.back().get();
    }
    static AnimatorControllerLayer Layer(std::string name, std::vector<AnimatorState> states) {
        AnimatorControllerLayer l;
        l.name = std::move(name);
        l.states = std::move(states);
        return l;
    }
    // The Listener goes on the animator's own object, where clip events look for their receivers.
    Animator* MakeAnimator(RuntimeAnimatorController* controller, const std::string& name = "Actor") {
        auto* object = MakeObject(name);
        object->AddComponent<Listener>();
        auto* animator = object->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller);
        return animator;
    }
    std::vector<std::unique_ptr<AnimatorOverrideController>> overrides_;

private:
    std::vector<std::unique_ptr<AnimationClip>> clips_;
    std::vector<std::unique_ptr<RuntimeAnimatorController>> controllers_;
};

}  // namespace AnimationTests
