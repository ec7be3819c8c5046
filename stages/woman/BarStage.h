#pragma once
// The bar: the woman and her friend at the counter; a bartender serves the counter's guests one
// at a time and cleans between serves; a guest comes to each seat, drinks and leaves, the next
// after a pause; guests away from the counter serve themselves; a gift giver brings her a gift
// (she turns shy, hearts burst); while the room runs faster than 1 a guitar player plays, the
// guests turn to watch him and their drinking time stands still.
//
// - BarStage: the stage time scale (TimeScale), the guest and giver bodies from the pool (their
//   pool containers under the stage), the hearts, and the guitar rule each frame.
// - BarStageSub: the base of the actors, reaching the nearest BarStage above them (found once).
// - BarGuyGift / BarGuySitting: a body of their own from the pool. Its Avatar is cleared when the
//   body goes back, so a later step never hands back a body that already serves another seat.
// - BarTender: per frame, in order: the counter's first waiting guest, the serve wait, the
//   off-counter guests every 10th frame, cleaning.
// - BarGuyGuitar: Waiting, GoingIn, Guitar, GoingOut; his playing countdown is kept over a hide.
// - BarWoman: the set of actors courting her; while it is not empty her shy layer goes to 1 (a
//   plain 0.35 s tween bearing her as its id) and her bubbles take the shy category.
// Every walk callback holds Refs and does nothing once its actor is gone.
#include <optional>
#include <string>
#include <vector>

#include "components/animation/AnimationClipEventTeller.h"
#include "foundation/math/RangeFloat.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Routine.h"
#include "presentation/emoji/EmojiManager.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"

class BarStage;
class BarWoman;
class BarWomanFriend;
class BarTender;
class BarGuySitting;
class BarGuyGuitar;
class BarGuyGift;

class BarGiftLocator : public Engine::Behaviour {};
class BarDrinkLocator : public Engine::Behaviour {};

class BarPersonAvatar : public Engine::Behaviour {
public:
    BarPersonAvatar() = default;
    // A copy looks its collaborators up among its own children.
    BarPersonAvatar(const BarPersonAvatar& other) : Engine::Behaviour(other), isFemale(other.isFemale) {}

    bool isFemale = false;

    SimplePathMover* mover();
    Engine::Animation::Animator* animator();
    BarGiftLocator* giftLoc();
    BarDrinkLocator* drinkLoc();

private:
    void LookUp();
    bool lookedUp_ = false;
    Engine::Ref<SimplePathMover> mover_;
    Engine::Ref<Engine::Animation::Animator> animator_;
    Engine::Ref<BarGiftLocator> giftLoc_;
    Engine::Ref<BarDrinkLocator> drinkLoc_;
};

class BarGift : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> subObjects;

    void ShowRandom();
    void Hide();
    void MoveTo(Engine::Transform* locator);
};

class BarStage : public Engine::Behaviour {
public:
    Engine::Ref<BarWoman> woman;
    Engine::Ref<BarWomanFriend> womanFriend;
    Engine::Ref<BarTender> bartender;
    std::vector<Engine::Ref<BarGuySitting>> sittersAtBar;
    std::vector<Engine::Ref<BarGuySitting>> sittersOffBar;
    Engine::Ref<BarGuyGuitar> guitarGuy;
    Engine::Ref<BarGuyGift> giftGuy;
    Engine::Ref<Engine::Render::ParticleSystem> heartFX;
    std::vector<Engine::Ref<BarPersonAvatar>> maleAvatars;
    std::vector<Engine::Ref<BarPersonAvatar>> femaleAvatars;
    float timeScale = 1.0f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    BarPersonAvatar* SpawnAvatar(const BarPersonAvatar& avatarTemplate, Engine::Transform* parent);
    void DespawnAvatar(BarPersonAvatar* body);
    std::vector<Engine::Ref<BarPersonAvatar>> AllAvatars() const;
    void BlowHeartsFX(const Engine::Vector3& position, int count);
    void OnGuitarBegin();
    void OnGuitarEnd();

protected:
    void Awake() override;
    void Update() override;
};

class BarStageSub : public Engine::Behaviour {
public:
    BarStage* Stage();
    float StageScale();

private:
    Engine::Ref<BarStage> stage_;
    bool searched_ = false;
};

class BarWomanFriend : public BarStageSub {};

class BarWoman : public BarStageSub {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<EmojiSpawner> emoji;
    EmojiSelector emojiCategoryTalk;
    EmojiSelector emojiCategoryShy;
    std::vector<Engine::Ref<Engine::Object>> gifters;

    void AddGifter(Engine::Object* o);
    void RemoveGifter(Engine::Object* o);
    bool IsCourted() const { return !gifters.empty(); }

private:
    void OnGiftersChanged();
};

class BarGuyGift : public BarStageSub {
public:
    Engine::Ref<BarGift> giftObject;
    Engine::Ref<Engine::Animation::RuntimeAnimatorController> animController;
    Engine::Ref<SimplePath> inPath;
    Engine::Ref<SimplePath> outPath;
    Engine::Ref<EmojiSpawner> emojiSpawner;
    Tolvane::RangeFloat startNewGuyDelayRange{1.0f, 8.0f};
    Tolvane::RangeFloat newGuyTimeRange{3.0f, 6.0f};
    float CurrentDelay = 0.0f;
    Engine::Ref<BarPersonAvatar> Avatar;
    Engine::Ref<Tolvane::AnimationClipEventTeller> AnimEventTeller;

    void OnAnimEvent(const std::string& text);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static Engine::Routine WaitRoutine(Engine::Ref<BarGuyGift> self);
    void NewGiver();
    void WalkOut();
    void ClearBody();
};

class BarGuySitting : public BarStageSub {
public:
    Engine::Ref<Engine::Animation::RuntimeAnimatorController> animController;
    Engine::Ref<Engine::Animation::RuntimeAnimatorController> animControllerFemale;
    Engine::Ref<SimplePath> inPath;
    Engine::Ref<SimplePath> outPath;
    Engine::Ref<Engine::Transform> sitLoc;
    Engine::Ref<Engine::SceneObject> drink;
    Tolvane::RangeFloat startNewGuyDelayRange{1.0f, 8.0f};
    Tolvane::RangeFloat newGuyTimeRange{3.0f, 6.0f};
    Tolvane::RangeFloat drinkTimeRange{4.0f, 8.0f};
    float StartDelay = 0.0f;
    Engine::Ref<BarPersonAvatar> Avatar;
    bool IsSeated = false;
    bool HasStartedDrinking = false;
    bool IsWatchingGuitar = false;
    bool IsExiting = false;
    float DrinkTimeLeft = 0.0f;

    void SetViewGuitar(bool watch);
    void BeginDrinking();
    void ShowDrink(bool shown);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static Engine::Routine FirstGuest(Engine::Ref<BarGuySitting> self);
    static Engine::Routine ContinueDrinking(Engine::Ref<BarGuySitting> self);
    static Engine::Routine NextGuestAfterPause(Engine::Ref<BarGuySitting> self, float pause);
    void NewGuest();
    void Leave();
    void ReturnBody();
};

class BarTender : public BarStageSub {
public:
    Engine::Ref<BarPersonAvatar> avatar;
    Engine::Ref<SimplePath> walkPath;
    Engine::Ref<Engine::SceneObject> cloth;
    std::vector<Engine::Ref<Engine::Transform>> cleanLocs;
    Engine::Ref<BarGuySitting> CurrentTarget;
    bool IsGivingDrink = false;
    bool IsCleaning = false;

    void EndCleaning();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    static Engine::Routine ServeWait(Engine::Ref<BarTender> self);
    void ServeNext();
    void ServeOffCounter();
    void GoCleaning();
};

class BarGuyGuitar : public BarStageSub {
public:
    enum class State { Waiting = 0, GoingIn = 1, Guitar = 2, GoingOut = 3 };

    Engine::Ref<BarPersonAvatar> avatar;
    Engine::Ref<SimplePath> inPath;
    Engine::Ref<Engine::Transform> guitarLoc;
    Engine::Ref<Engine::Transform> heartLoc;
    Engine::Ref<EmojiSpawner> emojiSpawner;
    Tolvane::RangeFloat guitarTimeRange{4.0f, 8.0f};
    State CurrentState = State::Waiting;
    float GuitarTimeLeft = 0.0f;

    void ComeIn();

protected:
    void OnEnable() override;

private:
    static Engine::Routine Playing(Engine::Ref<BarGuyGuitar> self);
    void Leave();
};
