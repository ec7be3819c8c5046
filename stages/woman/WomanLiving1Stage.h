#pragma once
// The woman world's living room: she goes from pastime to pastime (reading, a coffee, the
// violin), a few seconds each, walking along the connecting paths between them, while her cat
// sleeps in its basket and now and then strolls along its walk.
//
// - WomanLiving1Stage: a pastime that names a living item is open only while that item is
//   selected; the next one is drawn among the open ones of another type. A finished pastime with
//   nothing to follow (no other open pastime, or no path to it) leaves her in place with empty
//   hands and the draw retried once a frame. With no open pastime at all when she first needs
//   one, she stays where she stands and the stage keeps trying each frame and on every show; the
//   first pastime is acted in place, without a walk. Reads the items' selection only.
// - WomanLiving1: the props in her hands and the animator's states, played by name.
// - WomanLiving1Cat2: sleeps a kept countdown of sleepTimeRange, then walks the whole walkPath,
//   forwards or backwards with equal chance, and goes back to its basket.
// A hide keeps the pastime's remaining time, the cat's remaining sleep and a walk's position.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/LivingEnv.h"
#include "economy/items/LivingLife.h"
#include "economy/items/LivingItem.h"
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

enum class ActivityType { Reading = 0, Drinking = 1, Violining = 2 };
enum class ActivityStage { WalkingTo = 0, Acting = 1 };

std::string_view ActivityTypeName(ActivityType type);

struct ActivityData {
    ActivityType type = ActivityType::Reading;
    Engine::Ref<LivingItem> requireItem;
    Engine::Ref<Engine::Transform> locator;
    Tolvane::RangeFloat timeRange{3.0f, 7.0f};
    Engine::Ref<EmojiSpawner> emojiSpawner;

    bool CanAct() const;
};

struct ConnectedPath {
    ActivityType from = ActivityType::Reading;
    ActivityType to = ActivityType::Reading;
    Engine::Ref<SimplePath> path;
};

class WomanLiving1 : public Engine::Behaviour {
public:
    enum class HandheldType { None = 0, Violin = 1, Book = 2, Coffee = 3 };

    static constexpr std::string_view STATE_WALK = "walk";
    static constexpr std::string_view STATE_DRINK = "drink";
    static constexpr std::string_view STATE_READ = "read";
    static constexpr std::string_view STATE_VIOLIN = "violin";

    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<SimplePathMover> mover;
    std::vector<Engine::Ref<Engine::SceneObject>> violin;
    Engine::Ref<Engine::SceneObject> book;
    Engine::Ref<Engine::SceneObject> coffee;

    void HoldItem(HandheldType type);
    void BeginActivity(ActivityType activityType);
    void EndActivity(ActivityType activityType);
    void AnimateMoving();

private:
    void PlayState(std::string_view state);
};

class WomanLiving1Stage : public Engine::Behaviour {
public:
    Engine::Ref<WomanLiving1> woman;
    std::vector<ActivityData> activities;
    std::vector<ConnectedPath> paths;
    std::optional<ActivityData> CurrActivity;
    ActivityStage CurrActivityStage = ActivityStage::WalkingTo;
    float CurrActivityTimer = 0.0f;
    float timeScale = 1.0f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    const ActivityData* GetRandomActivity() const;
    const ActivityData* FindActivity(ActivityType type) const;
    // The path joining the two pastimes in either direction; `backwards` tells that it runs from
    // `to` to `from`.
    const ConnectedPath* FindPath(ActivityType from, ActivityType to, bool& backwards) const;
    void Act(const ActivityData& data);
    void MoveTo(const ActivityData& data);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // The end of a pastime: its bubble goes, her hands empty, and the next open pastime of
    // another type is walked to. False when she stays.
    bool FinishActivity();
    static Engine::Routine BeginStateBridging(WomanLiving1Stage* self);
    static Engine::Routine EmojiRoutine(WomanLiving1Stage* self);
};

class WomanLiving1Cat2 : public Engine::Behaviour {
public:
    Engine::Ref<SimplePathMover> mover;
    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<SimplePath> walkPath;
    Engine::Ref<Engine::Transform> sleepLoc;
    Tolvane::RangeFloat sleepTimeRange{10.0f, 15.0f};
    float timeScale = 1.0f;
    float SleepCountdown = 0.0f;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void DoSleep();
    void DoWalk();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static Engine::Routine BeginByState(WomanLiving1Cat2* self);
};
