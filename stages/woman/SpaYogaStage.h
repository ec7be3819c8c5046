#pragma once
// The spa and the yoga mat.
//
// Spa: every 4..8 s of stage time the massage kind changes to one of the two others; each
// masseuse without that kind walks straight to its place, turns to it and takes up its pose and
// tool (one without an entry for the kind keeps her pose and hides her tools). The client's leg
// goes up over 0.25 s of plain time for the leg massage, down for the others (a change mid-way
// replaces the running tween), and she shows she likes it with a chance of 0.05 per second of
// stage time.
//
// Yoga: the woman holds "idle" for a poseChangeTime draw on her time scale, then a drawn pose;
// each state exit pops a bubble and starts the wait again (one wait at a time: a running one is
// replaced, so waits never pile up and cut poses short). Leaving a pose (never "idle") mirrors
// her one time in two, with her hair taken out of her during the flip so that it keeps its
// orientation.
#include <optional>
#include <string>
#include <vector>

#include "foundation/math/RangeFloat.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/common/StageActor.h"

class PlayerHair;

enum class SpaWomanMassageType { Normal = 0, Legs = 1, Oil = 2 };

struct MassageData {
    SpaWomanMassageType type = SpaWomanMassageType::Normal;
    std::string animatorStr;
    Engine::Ref<Engine::Transform> loc;
    Engine::Ref<Engine::SceneObject> handheld;
};

class SpaMasseuse : public StageActor {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    std::vector<MassageData> massages;

    std::optional<SpaWomanMassageType> TargetMassageType() const { return _targetMassageType; }
    void SetTargetMassageType(SpaWomanMassageType type);
    void SetOnlyAnimatorBool(const std::string& name);
    void BeginByState();
    Engine::Transform* LocatorStandingOn() const { return _locatorStandingOn.Get(); }

protected:
    void OnEnable() override;

private:
    std::optional<SpaWomanMassageType> _targetMassageType;
    Engine::Ref<Engine::Transform> _locatorStandingOn;
};

class SpaWoman : public Engine::Behaviour {
public:
    static constexpr float kLegSeconds = 0.25f;

    Engine::Ref<Engine::Animation::Animator> animator;

    void SetLegUp(bool up);
    void Like();
};

class SpaWomanStage : public Engine::Behaviour {
public:
    Engine::Ref<SpaWoman> woman;
    Tolvane::RangeFloat massageActionTimeRange{4.0f, 8.0f};
    SpaWomanMassageType CurrentMassageType = SpaWomanMassageType::Normal;
    float CurrentMassageTimeLeft = 0.0f;
    float timeScale = 1.0f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    // Every masseuse below the stage, inactive ones too; found on first use.
    const std::vector<Engine::Ref<SpaMasseuse>>& masseuses();
    void BeginByState();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    std::vector<Engine::Ref<SpaMasseuse>> _masseuses;
    bool _masseusesFound = false;
};

class YogaWoman : public Engine::Behaviour {
public:
    Tolvane::RangeFloat poseChangeTime{3.0f, 5.0f};
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<EmojiSpawner> emoji;
    float timeScale = 1.0f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    // The character's hair below her, inactive too; found on first use, may be absent.
    PlayerHair* hair();
    void OnAnimatorStateExit(Engine::Animation::Animator* animator, Engine::Animation::AnimatorStateInfo info, int layer);

protected:
    void OnEnable() override;

private:
    void StartPoseWait();
    static Engine::Routine PoseWait(YogaWoman* self);
    Engine::Ref<PlayerHair> _hair;
    bool _hairLooked = false;
    Engine::RoutineHandle poseWait;
};
