// Frame cost of many animators, per animator (target: under 300 ns in Release).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/ClipEvents.h"
#include "platform/core/SceneObject.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"

namespace {

using namespace Engine::Animation;

class StepCounter : public Engine::Behaviour {
public:
    int steps = 0;
    void Step() { ++steps; }
};

// Runs during static initialisation, before any benchmark, so the name "Step" in the walk clip's
// events is already bound; the returned value only gives the constant an initialiser.
const bool registered = [] {
    ClipEvents::Register<StepCounter>("Step", &StepCounter::Step);
    return true;
}();

// Idle <-> Walk on a bool, Walk -> Wave on a trigger, Wave back to Walk at its end; a second
// layer with an exit-time loop. Walk carries two clip events per cycle.
struct Assets {
    // The states below keep pointers to these members, so an Assets must stay where it was built:
    // a copy's controller would still point at the first one's clips.
    AnimationClip idle, walk, wave;
    RuntimeAnimatorController controller;
    Assets() {
        idle.length = 1.5f;
        idle.loop = true;
        walk.length = 1.0f;
        walk.loop = true;
        walk.events = {{0.25f, "Step", 0, 0, {}, {}}, {0.75f, "Step", 0, 0, {}, {}}};
        wave.length = 0.5f;
        controller.parameters = {{"walk", AnimatorControllerParameterType::Bool, 0, 0, false},
                                 {"wave", AnimatorControllerParameterType::Trigger, 0, 0, false},
                                 {"speed", AnimatorControllerParameterType::Float, 1.0f, 0, false}};
        AnimatorControllerLayer base;
        base.name = "Base";
        AnimatorState idleState;
        idleState.name = "Idle";
        idleState.clip = &idle;
        idleState.transitions.push_back({"Walk", {{"walk", AnimatorConditionMode::If, 0}}, false, 1, 0.1f, 0});
        AnimatorState walkState;
        walkState.name = "Walk";
        walkState.clip = &walk;
        walkState.speedParameter = "speed";
        walkState.transitions.push_back({"Idle", {{"walk", AnimatorConditionMode::IfNot, 0}}, false, 1, 0.1f, 0});
        AnimatorState waveState;
        waveState.name = "Wave";
        waveState.clip = &wave;
        waveState.transitions.push_back({"Walk", {}, true, 1.0f, 0, 0});
        base.states = {idleState, walkState, waveState};
        // Being an any-state transition, it also takes idle actors: one with "walk" false goes
        // Idle, Wave, Walk, and then back to Idle through the IfNot condition.
        base.anyStateTransitions.push_back({"Wave", {{"wave", AnimatorConditionMode::If, 0}}, false, 1, 0, 0});
        AnimatorControllerLayer upper;
        upper.name = "Upper";
        AnimatorState breathe;
        breathe.name = "Breathe";
        breathe.clip = &idle;
        breathe.transitions.push_back({"Breathe2", {}, true, 0.9f, 0, 0});
        // The copy brings along the transition to Breathe2, so the list is replaced below to lead
        // back to Breathe.
        AnimatorState breathe2 = breathe;
        breathe2.name = "Breathe2";
        breathe2.transitions = {{"Breathe", {}, true, 0.9f, 0, 0}};
        upper.states = {breathe, breathe2};
        controller.layers = {base, upper};
    }
};

void BM_AnimatorsPerFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::ResetForTests();
    auto assets = std::make_unique<Assets>();
    std::vector<Animator*> animators;
    Engine::SceneObject* root = Engine::SceneObject::Create("root");
    for (int i = 0; i < count; ++i) {
        Engine::SceneObject* object = Engine::SceneObject::Create("actor", root->transform());
        object->AddComponent<StepCounter>();
        auto* animator = object->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(&assets->controller);
        // Even indices walk and odd ones idle, so both states are measured, 500 actors each at
        // 1000.
        animator->SetBool("walk", i % 2 == 0);
        animators.push_back(animator);
    }
    long long frame = 0;
    for (auto _ : state) {
        // Every 30th frame, half a second of game time, each 7th animator waves: indices 0, 7 up
        // to 994, which is 143 of 1000, walkers and idlers alike. Setting the triggers is part of
        // the timed work.
        if (++frame % 30 == 0) {
            for (std::size_t i = 0; i < animators.size(); i += 7) animators[i]->SetTrigger("wave");
        }
        Engine::FrameLoop::Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * count);
    // Rate and invert together give time divided by animator steps, in seconds: a 250 µs frame of
    // 1000 animators yields 2.5e-7, that is 250 ns.
    state.counters["ns_per_animator"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Resets the engine while assets still exists, since the animators were given a pointer to its
    // controller.
    Engine::ResetForTests();
}
BENCHMARK(BM_AnimatorsPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
