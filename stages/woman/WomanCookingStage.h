#pragma once
// The kitchen and the make-up table.
//
// Cooking: a fixed cycle (walk to the board and chop, to the bowl and mix, to the stove and fry,
// to the dish and salt, enjoy, sell with a burst of cash) whose step countdowns live in
// CurrStateTimeLeft, lowered each frame by the game delta times TimeScale and clamped at 0, so a
// hide keeps what is left and a walk resumes where the mover paused it. While chopping, the
// shown vegetable changes with a chance of 0.75 per second of stage time, never twice within
// 0.75 s of plain game time.
//
// Make-up: driven by the character's clips alone; each clip event switches props, faces and
// effects.
#include <functional>
#include <string>
#include <vector>

#include "foundation/math/RangeFloat.h"
#include "foundation/math/RangeInteger.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiManager.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/common/StageActor.h"

class WomanCooking : public StageActor {
public:
    static constexpr const char* TRIGGER_IDLE = "idle";
    static constexpr const char* TRIGGER_WALK = "walk";
    static constexpr const char* TRIGGER_CHOP = "chop";
    static constexpr const char* TRIGGER_MIX = "mix";
    static constexpr const char* TRIGGER_FRY = "fry";
    static constexpr const char* TRIGGER_SALT = "salt";
    static constexpr const char* TRIGGER_ENJOY = "enjoy";
    static inline const std::vector<std::string> triggers{TRIGGER_WALK, TRIGGER_CHOP, TRIGGER_MIX,
                                                          TRIGGER_FRY,  TRIGGER_SALT, TRIGGER_ENJOY};

    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<Engine::SceneObject> pan;
    Engine::Ref<Engine::SceneObject> knife;
    std::vector<Engine::Ref<Engine::SceneObject>> spoons;
    Engine::Ref<Engine::SceneObject> salt;

    // Pan, knife, salt, then every spoon; built on first use.
    const std::vector<Engine::Ref<Engine::SceneObject>>& objects();
    // Every prop shown when it is among `shown`, hidden otherwise.
    void ShowItems(const std::vector<Engine::Ref<Engine::SceneObject>>& shown);
    void TriggerSingle(const std::string& name);
    void DoIdle();
    void DoWalk();
    void DoChop();
    void DoMix();
    void DoFry();
    void DoSalt();
    void DoEnjoy();

protected:

private:
    std::vector<Engine::Ref<Engine::SceneObject>> _objects;
    bool _objectsBuilt = false;
};

class WomanCookingDish : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SceneObject> salad;
    Engine::Ref<Engine::SceneObject> veggy;
    Engine::Ref<Engine::SceneObject> fish;
    Engine::Ref<Engine::SceneObject> glitter;
    Engine::Ref<Engine::Render::ParticleSystem> cash;
    Engine::Ref<Engine::Render::ParticleSystem> puff;
    Tolvane::RangeInteger cashEmitCount{10, 20};
    Tolvane::RangeInteger puffEmitCount{10, 20};

    void Clear();
    void ShowSalad();
    void ShowVeggy();
    void ShowFish();
    void ShowGlitters();
    void SellFX();
    void PuffFX();
};

class WomanCookingEmoji : public Engine::Behaviour {
public:
    Engine::Ref<EmojiSpawner> emoji;
    EmojiSelector specialEmoji;
    std::vector<std::string> normal{"chop", "mix", "fry"};
    std::string special = "enjoy";

    void OnAnimatorEnterState(Engine::Animation::Animator* animator, Engine::Animation::AnimatorStateInfo info, int layer);
};

class WomanCookingStage : public Engine::Behaviour {
public:
    enum class State { None = 0, Walk = 1, Chop = 2, Mix = 3, Fry = 4, Salt = 5, Enjoy = 6 };

    Engine::Ref<WomanCooking> woman;
    Engine::Ref<Engine::Transform> chopLocator;
    Engine::Ref<Engine::Transform> mixLocator;
    Engine::Ref<Engine::Transform> fryLocator;
    Engine::Ref<Engine::Transform> dishLocator;
    Tolvane::RangeFloat chopTimeRange{5.0f, 10.0f};
    Tolvane::RangeFloat mixTimeRange{5.0f, 10.0f};
    Tolvane::RangeFloat fryTimeRange{5.0f, 10.0f};
    Tolvane::RangeFloat saltTimeRange{5.0f, 10.0f};
    Tolvane::RangeFloat enjoyTimeRange{5.0f, 10.0f};
    std::vector<Engine::Ref<Engine::SceneObject>> chopObjects;
    Engine::Ref<Engine::Render::ParticleSystem> chopFX;
    Engine::Ref<Engine::Render::ParticleSystem> mixFX;
    Engine::Ref<WomanCookingDish> dish;
    State CurrState = State::None;
    float CurrStateTimeLeft = 0.0f;
    float timeScale = 1.0f;
    float lastRndVeggyTime = -1.0f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void BeginState();
    void MoveToLoc(Engine::Transform* locator, std::function<void()> onComplete);
    static void ToggleEmit(Engine::Render::ParticleSystem* particles, bool on);
    void OnAnimatorChopping(int on);
    void RndChoppingVeggy();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Arrive(State step);
    void EndStep(State step);
    static Engine::Routine StepRoutine(WomanCookingStage* self, State step);
    Engine::RoutineHandle stepHandle;
};

class WomanMakeup : public Engine::Behaviour {
public:
    enum class HandheldItem { None = 0, CucumberPiece = 1, LipstickNBrush = 2, SprayBottle = 3, Phone = 4 };
    enum class FaceMode { Raw = 0, Nice = 1, Happy = 2 };

    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<Engine::Render::ParticleSystem> makeupFX;
    Engine::Ref<Engine::Render::ParticleSystem> sprayFX;
    Engine::Ref<Engine::Render::ParticleSystem> glitterFX;
    Engine::Ref<Engine::Render::ParticleSystem> selfieFX;
    Engine::Ref<Engine::SceneObject> cucumberPiece;
    Engine::Ref<Engine::SceneObject> lipStick;
    Engine::Ref<Engine::SceneObject> brush;
    Engine::Ref<Engine::SceneObject> sprayBottle;
    Engine::Ref<Engine::SceneObject> phone;
    Engine::Ref<Engine::SceneObject> faceMask;
    std::vector<Engine::Ref<Engine::SceneObject>> faceCucumbers;
    Engine::Ref<Engine::SceneObject> zits;
    Engine::Ref<Engine::SceneObject> faceRaw;
    Engine::Ref<Engine::SceneObject> faceNice;
    Engine::Ref<Engine::SceneObject> faceHappy;

    void HoldItem(HandheldItem item);
    void ShowFace(FaceMode mode);
    void ShowMask(bool shown);
    void ShowZits(bool shown);
    void ShowCucumbers(int count);
    void EmitMakeup(bool on);
    void EmitSpray(bool on);
    void EmitGlitter(bool on);
    void RestartAllObjects();

    void OnMaskStart();
    void OnMaskEnd();
    void OnCucumberAnimStart();
    void OnCucumberPlace(int count);
    void OnMakeupAnimStart();
    void OnMakeupEnd();
    void OnSprayAnimStart();
    void OnSprayBegin();
    void OnSprayEnd();
    void OnCuteAnimStart();
    void OnCutePhoneOn();
    void OnCuteSelfie();
    void OnCuteAnimEnd();
    void OnWashStart();
    void OnWashEnd();

protected:
    void Start() override;
};
