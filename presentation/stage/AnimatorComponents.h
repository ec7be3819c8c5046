#pragma once
// Small components that the stages wire to their animators.
//
// - AnimatorMaintainState: at creation, the animator on its own object keeps its states and
//   parameters when the object is deactivated.
// - AnimatorParamSetter: SetBool / SetInt / SetFloat of `paramName`, bound to animation, scene and
//   button events.
// - AnimatorTimeMatcher: each frame every target's float parameter (default "atm_norm_time")
//   gets the normalised time of the base animator's current state on layer 0, whole cycles
//   included, so that several animators play in step with one.
// - RandomAnimationOffset: once when first active, the float `paramName` (default "cycleOffset")
//   gets a uniform random value in [0, 1], so that copies of one animation start out of step.
// Animators are looked up lazily on the own object or an active child and kept until destroyed;
// a missing animator makes every operation do nothing.
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class AnimatorMaintainState : public Engine::Behaviour {
protected:
    void Awake() override;
};

class AnimatorParamSetter : public Engine::Behaviour {
public:
    AnimatorParamSetter() = default;
    AnimatorParamSetter(const AnimatorParamSetter& other) : Engine::Behaviour(other), paramName(other.paramName) {}

    std::string paramName;

    Engine::Animation::Animator* animator();
    void SetBool(bool b);
    void SetInt(int i);
    void SetFloat(float f);

private:
    Engine::Ref<Engine::Animation::Animator> _animator;
};

class AnimatorTimeMatcher : public Engine::Behaviour {
public:
    struct TargetAnimator {
        Engine::Ref<Engine::Animation::Animator> animator;
        std::string floatName = "atm_norm_time";
    };

    Engine::Ref<Engine::Animation::Animator> baseAnimator;
    std::vector<TargetAnimator> targetAnimators;

protected:
    void Update() override;
};

class RandomAnimationOffset : public Engine::Behaviour {
public:
    RandomAnimationOffset() = default;
    RandomAnimationOffset(const RandomAnimationOffset& other)
        : Engine::Behaviour(other), paramName(other.paramName) {}

    std::string paramName = "cycleOffset";

protected:
    void Awake() override;

private:
    Engine::Animation::Animator* animator();
    Engine::Ref<Engine::Animation::Animator> _animator;
};
