#pragma once
// The villa, the man world's second living environment. Three actors:
//
// - LivingVillaStageController / LivingVillaCharacter: the character chills at his spot; every
//   `slackTime` (scaled) one of Circling, Book, Art and Sea is drawn and, when its furniture is
//   owned (the entry's item at level 1 or more; Sea needs none) and the character may switch, he
//   walks off to it. Book, Art and Sea end when the animator tells ChillAction (its "done" state
//   after the read, the painting or the look at the sea); he then walks back along the same path.
//   Circling walks its own path and ends where he chills. A bubble loop pops the current state's
//   bubbles. A show restarts the main loop (and the look at the sea in Sea); walks in progress go
//   on where the mover paused them; the bubble loop waits for the next change of state.
// - LivingVillaDoge: the dog's lap; once the vacuum cleaner is owned and the cooldown is over
//   (Run), the sit path, on which it jumps onto the cleaner within `sitDistance` and rides for a
//   `sitTime` draw, then walks back and cools down (`sitInterval`). One cooldown runs at a time:
//   starting one replaces the running one, and jumping on ends it, so a cooldown cannot make the
//   dog ready while it rides (a show during a ride then always ends the ride).
// - RoombaPathMover: the cleaner turns towards its next point (a plain tween of 90 / turnSpeed
//   seconds) and drives there, for ever; its path's points are used as world positions. With
//   fewer than two points it stands still.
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
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"

class LivingItem;

class LivingVillaCharacter : public Engine::Behaviour {
public:
    enum class State { Chill = 0, Book = 1, Art = 2, Circling = 3, Sea = 4 };

    Engine::Ref<SimplePathMover> mover;
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<Engine::SceneObject> book;
    State CurrentState = State::Chill;

    // The mover and the animator default to the first ones on the object or below it.
    void Reset();
    void ClearAll();
    void SetState(State state);
    void Walk();
    void ShowBook(bool show);
};

struct CharacterProperties {
    LivingVillaCharacter::State state = LivingVillaCharacter::State::Chill;
    Engine::Ref<SimplePath> path;
    Engine::Ref<EmojiSpawner> emoji;
    Engine::Ref<Engine::Transform> locator;
    // Optional: the state runs only while this furniture is owned.
    Engine::Ref<LivingItem> item;
};

class LivingVillaStageController : public Engine::Behaviour {
public:
    using State = LivingVillaCharacter::State;

    Engine::Ref<LivingVillaCharacter> character;
    std::vector<CharacterProperties> properties;
    Tolvane::RangeFloat emojiInterval{4.0f, 8.0f};
    Tolvane::RangeFloat slackTime{6.0f, 12.0f};
    Tolvane::RangeFloat seaTime{6.0f, 10.0f};
    float timeScale = 1.0f;
    Engine::RoutineHandle currentEmojiRoutine;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }
    bool CanSwitchState() const { return canSwitchState_; }
    void SetCanSwitchState(bool can) { canSwitchState_ = can; }

    CharacterProperties* GetPropertiesFromState(State state);

    // Scene entry points.
    void CirclingAction();
    void BookAction();
    void ArtAction();
    void SeaAction();
    void ChillAction(Engine::Animation::Animator* animator, Engine::Animation::AnimatorStateInfo stateInfo, int layer);

    void SwitchStateAction(State state);
    void SwitchStateSea();
    void SwitchStateCircling();
    void SwitchStateChill();
    void SetToChill();
    void InterruptState(State state);

protected:
    void OnEnable() override;

private:
    static Engine::Routine MainRoutine(Engine::Ref<LivingVillaStageController> self);
    static Engine::Routine EmojiRoutine(Engine::Ref<LivingVillaStageController> self, Engine::Ref<EmojiSpawner> emoji);
    static Engine::Routine LookSeaRoutine(Engine::Ref<LivingVillaStageController> self);
    void StartEmoji(const CharacterProperties& entry);
    void FaceLocator(const CharacterProperties& entry);
    bool Owned(const CharacterProperties& entry) const;
    SimplePathMover* Mover();

    bool canSwitchState_ = true;
};

class RoombaPathMover : public Engine::Behaviour {
public:
    Engine::Ref<SimplePath> path;
    Engine::Ref<SimplePathMover> mover;
    int currentPointIndex = 0;

    void Move();

protected:
    void Start() override;
};

class LivingVillaDoge : public Engine::Behaviour {
public:
    enum class State { Sit = 0, SitCooldown = 1, Run = 2, Default = 3 };

    Engine::Ref<RoombaPathMover> roomba;
    Engine::Ref<SimplePathMover> mover;
    Engine::Ref<SimplePath> sitPath;
    Engine::Ref<SimplePath> normalPath;
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<LivingItem> roombaItem;
    float sitDistance = 1.0f;
    Engine::Ref<Engine::Transform> sitPosition;
    Tolvane::RangeFloat sitTime{5.0f, 8.0f};
    Tolvane::RangeFloat sitInterval{10.0f, 20.0f};
    State currentState = State::Default;
    float timeScale = 1.0f;

    Engine::Transform* Roomba() const;
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void Reset();
    void ForceTrySit() { currentState = State::Run; }
    void NormalPathing();
    void SitPathing();
    void SitOnRoomba();
    void SitCooldown();

protected:
    void OnEnable() override;
    void Start() override;

private:
    static Engine::Routine SitRoutine(Engine::Ref<LivingVillaDoge> self);
    static Engine::Routine CooldownRoutine(Engine::Ref<LivingVillaDoge> self);
    void StartRide();
    void GetOff();
    void BackToLap();

    Engine::RoutineHandle cooldown_;
    Engine::RoutineHandle ride_;
};
