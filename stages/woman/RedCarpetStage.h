#pragma once
// The red carpet: fans come one at a time carrying the sign props; the star takes them and signs
// while the fan waits, hands them back, the fan is happy, fireworks burst and the fan walks off;
// a little later the next fan comes, possibly while the last one is still walking off.
//
// - RedCarpetStage: the whole cycle on three countdowns kept in its own fields (next fan,
//   signing, happy), so a hidden stage resumes each with what was left (BeginByState on every
//   enable). While a fan walks in no wait runs: the arrival continues the cycle. Fan bodies come
//   from the pool, their containers under the stage.
// - RedCarpetMain.ToggleSign: the "sign" bool, and her bubble loop's component enabled exactly
//   while she does not sign.
#include <vector>

#include "foundation/math/RangeFloat.h"
#include "foundation/math/RangeInteger.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiAutoSpawner.h"
#include "presentation/stage/AttachingObject.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"

class RedCarpetFan : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<SimplePathMover> mover;
    bool isFemale = false;

    void AnimWalk();
    void AnimSignWait();
    void AnimSignHappy();
};

class RedCarpetMain : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<EmojiAutoSpawner> autoSpawner;

    void ToggleSign(bool signing);
};

class RedCarpetStage : public Engine::Behaviour {
public:
    Engine::Ref<RedCarpetMain> main;
    std::vector<Engine::Ref<RedCarpetFan>> fanPrefabs;
    Engine::Ref<Engine::Animation::RuntimeAnimatorController> fanAnimMale;
    Engine::Ref<Engine::Animation::RuntimeAnimatorController> fanAnimFemale;
    std::vector<Engine::Ref<AttachingObject>> signObjects;
    Engine::Ref<SimplePath> fanInPath;
    Engine::Ref<SimplePath> fanOutPath;
    Tolvane::RangeFloat fanIntervalRange{3.0f, 5.0f};
    Tolvane::RangeFloat signTimeRange{3.0f, 5.0f};
    Tolvane::RangeFloat happyTimeRange{3.0f, 5.0f};
    std::vector<Engine::Ref<Engine::Render::ParticleSystem>> fireworkFXs;
    Tolvane::RangeInteger fireworkCountRange{20, 30};
    float timeScale = 1.0f;
    Engine::Ref<RedCarpetFan> CurrentFan;
    float NextFanTimeLeft = 0.0f;
    float SignTimeLeft = 0.0f;
    float HappyTimeLeft = 0.0f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    RedCarpetFan* SpawnFan(const RedCarpetFan& fanTemplate);
    void DespawnFan(RedCarpetFan* fan);
    void ShootFireworks();
    void AttachSignObjects(Engine::Transform* root);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static Engine::Routine Cycle(Engine::Ref<RedCarpetStage> self);
    void BeginByState();
    void PrepareFans();
    void NewFan();
    void Arrived(bool beginCycle);
    void EndSigning();
    void FanLeaves();

    Engine::RoutineHandle cycle_;
};
