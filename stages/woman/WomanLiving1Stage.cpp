/*
 * Drives a living room from two separate loops, one for the woman's pastimes and one for the cat.
 * The stage alternates between acting and walking: Awake draws the first pastime, then
 * BeginStateBridging runs its timer down, lets FinishActivity choose a successor, waits for the
 * mover to halt and calls Act on arrival. CurrActivity, CurrActivityStage and CurrActivityTimer
 * are the shared state, and EmojiRoutine reads the first two to decide when and where a bubble
 * appears. As this state sits in members and not in the routines, a routine started again by
 * OnEnable carries on from it.
 */
#include "stages/woman/WomanLiving1Stage.h"

#include <string>

#include "platform/math/Random.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "stages/common/StageTime.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;

ENGINE_REFLECT(WomanLiving1) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(WomanLiving1Stage) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &WomanLiving1Stage::TimeScale, &WomanLiving1Stage::SetTimeScale);
}
ENGINE_REFLECT(WomanLiving1Cat2) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &WomanLiving1Cat2::TimeScale, &WomanLiving1Cat2::SetTimeScale);
}

std::string_view ActivityTypeName(ActivityType type) {
    switch (type) {
        case ActivityType::Reading: return "Reading";
        case ActivityType::Drinking: return "Drinking";
        case ActivityType::Violining: return "Violining";
    }
    return "Unknown";
}

// A pastime that names no item is open unconditionally. Otherwise the item's selection at this
// moment decides, so the answer can differ from one draw to the next.
bool ActivityData::CanAct() const {
    const LivingItem* item = requireItem.Get();
    return !item || item->IsSelected();
}

// WomanLiving1

void WomanLiving1::HoldItem(HandheldType type) {
    // All props are set on every call, so taking one up puts the others away, and None matches no
    // prop and empties her hands.
    if (Engine::SceneObject* b = book.Get()) b->SetActive(type == HandheldType::Book);
    if (Engine::SceneObject* c = coffee.Get()) c->SetActive(type == HandheldType::Coffee);
    for (auto& part : violin) {
        if (Engine::SceneObject* v = part.Get()) v->SetActive(type == HandheldType::Violin);
    }
}

void WomanLiving1::PlayState(std::string_view state) {
    if (Engine::Animation::Animator* a = animator.Get()) a->Play(state);
}

void WomanLiving1::BeginActivity(ActivityType activityType) {
    switch (activityType) {
        case ActivityType::Reading:
            HoldItem(HandheldType::Book);
            PlayState(STATE_READ);
            break;
        case ActivityType::Drinking:
            HoldItem(HandheldType::Coffee);
            PlayState(STATE_DRINK);
            break;
        case ActivityType::Violining:
            HoldItem(HandheldType::Violin);
            PlayState(STATE_VIOLIN);
            break;
    }
}

void WomanLiving1::EndActivity(ActivityType) { HoldItem(HandheldType::None); }

void WomanLiving1::AnimateMoving() { PlayState(STATE_WALK); }

// WomanLiving1Stage

const ActivityData* WomanLiving1Stage::GetRandomActivity() const {
    std::vector<const ActivityData*> open;
    for (const ActivityData& a : activities) {
        if (a.CanAct()) open.push_back(&a);
    }
    if (open.empty()) return nullptr;
    // The upper bound is exclusive: with three open pastimes the index is 0, 1 or 2. The result
    // points into activities, so it must not be kept across a change of that vector.
    return open[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(open.size())))];
}

const ActivityData* WomanLiving1Stage::FindActivity(ActivityType type) const {
    for (const ActivityData& a : activities) {
        if (a.type == type) return &a;
    }
    return nullptr;
}

const ConnectedPath* WomanLiving1Stage::FindPath(ActivityType from, ActivityType to, bool& backwards) const {
    for (const ConnectedPath& p : paths) {
        if ((p.from == from && p.to == to) || (p.from == to && p.to == from)) {
            // One stored path serves both directions. With a path from Reading to Drinking, a
            // request for Drinking to Reading sets backwards, and the opposite request leaves it
            // false. A path from a type to itself passes both halves of the test above, so from !=
            // to keeps it running forwards.
            backwards = p.from == to && p.to == from && from != to;
            return &p;
        }
    }
    backwards = false;
    return nullptr;
}

void WomanLiving1Stage::Act(const ActivityData& data) {
    // The pastime, stage and timer are set before the woman is looked up, so the loop keeps its
    // rhythm even without her.
    CurrActivity = data;
    CurrActivityStage = ActivityStage::Acting;
    CurrActivityTimer = data.timeRange.Rnd();
    WomanLiving1* w = woman.Get();
    if (!w) return;
    if (SimplePathMover* mover = w->mover.Get()) mover->SetSelfRotate(false);
    if (Engine::Transform* locator = data.locator.Get()) StageWalk::SnapTo(w->transform(), locator);
    w->BeginActivity(data.type);
}

void WomanLiving1Stage::MoveTo(const ActivityData& data) {
    const ActivityType from = CurrActivity ? CurrActivity->type : data.type;
    bool backwards = false;
    const ConnectedPath* connection = FindPath(from, data.type, backwards);
    SimplePath* path = connection ? connection->path.Get() : nullptr;
    // Nothing has been changed at this point, so the stage is still Acting, which is how
    // FinishActivity learns that she is not leaving.
    if (!path) {
        Engine::Log::Error("NO PATH FROM " + std::string(ActivityTypeName(from)) + " TO " +
                               std::string(ActivityTypeName(data.type)),
                           this);
        return;
    }
    // The target becomes the current pastime at departure, and the loop reads its type once the
    // walk is over. Without a mover the stage is still WalkingTo, and the loop goes straight on to
    // Act.
    CurrActivity = data;
    CurrActivityStage = ActivityStage::WalkingTo;
    WomanLiving1* w = woman.Get();
    SimplePathMover* mover = w ? w->mover.Get() : nullptr;
    if (!mover) return;
    w->AnimateMoving();
    mover->Stop();
    mover->SetSelfRotate(true);
    StageWalk::Walk walk;
    walk.flip = backwards;
    walk.smooth = true;
    walk.Owner(this);
    StageWalk::PlaceAndRun(mover, path, walk);
}

bool WomanLiving1Stage::FinishActivity() {
    if (CurrActivity) {
        if (EmojiSpawner* spawner = CurrActivity->emojiSpawner.Get()) spawner->Despawn();
    }
    if (WomanLiving1* w = woman.Get()) w->HoldItem(WomanLiving1::HandheldType::None);
    std::vector<const ActivityData*> open;
    for (const ActivityData& a : activities) {
        if (a.CanAct() && (!CurrActivity || a.type != CurrActivity->type)) open.push_back(&a);
    }
    if (open.empty()) return false;
    const ActivityData& next = *open[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(open.size())))];
    if (!CurrActivity) {
        // Her first pastime, found late: she takes it up where she stands, as at creation.
        Act(next);
        return true;
    }
    MoveTo(next);
    return CurrActivityStage == ActivityStage::WalkingTo;
}

void WomanLiving1Stage::Awake() {
    // The field starts out as WalkingTo. Acting with a spent timer makes the loop ask
    // FinishActivity at once when no pastime is open yet.
    CurrActivityStage = ActivityStage::Acting;
    CurrActivityTimer = 0.0f;
    if (const ActivityData* first = GetRandomActivity()) Act(*first);
}

void WomanLiving1Stage::OnEnable() {
    StartCoroutine(BeginStateBridging(this));
    StartCoroutine(EmojiRoutine(this));
}

Engine::Routine WomanLiving1Stage::BeginStateBridging(WomanLiving1Stage* self) {
    for (;;) {
        if (self->CurrActivityStage == ActivityStage::Acting) {
            if (self->CurrActivityTimer > 0.0f) {
                auto acting = StageTime::Countdown(self, &WomanLiving1Stage::CurrActivityTimer);
                co_await acting;
            }
            // When she stays, the timer is already spent, so without this one-frame wait the loop
            // would spin and never hand control back.
            if (!self->FinishActivity()) co_await Engine::NextFrame{};
            continue;
        }
        WomanLiving1* w = self->woman.Get();
        if (SimplePathMover* mover = w ? w->mover.Get() : nullptr) {
            Ref<SimplePathMover> moverRef(mover);
            // The reference is tested on each poll, so a destroyed mover ends the wait instead of
            // holding the loop for ever.
            Engine::WaitUntil walked([moverRef] { return !moverRef || !moverRef->isMoving(); });
            co_await walked;
        }
        // The entry is looked up again by type, so Act copies the list's present data and draws a
        // new time. If the type is gone, the spent timer set below sends the next pass to
        // FinishActivity.
        const ActivityData* arrived = self->CurrActivity ? self->FindActivity(self->CurrActivity->type) : nullptr;
        if (arrived) {
            self->Act(*arrived);
        } else {
            self->CurrActivityStage = ActivityStage::Acting;
            self->CurrActivityTimer = 0.0f;
        }
    }
}

Engine::Routine WomanLiving1Stage::EmojiRoutine(WomanLiving1Stage* self) {
    for (;;) {
        // The pause opens each round, so the continue below, for a pastime without a spawner,
        // still costs 1.5 to 3 scaled seconds and cannot spin.
        auto pause = StageTime::Scaled(Engine::Random::Range(1.5f, 3.0f), self);
        co_await pause;
        Engine::WaitUntil acting([self] { return self->CurrActivityStage == ActivityStage::Acting; });
        co_await acting;
        EmojiSpawner* spawner = self->CurrActivity ? self->CurrActivity->emojiSpawner.Get() : nullptr;
        if (!spawner) continue;
        Emoji* shown = spawner->CurrentEmoji.Get();
        if (!shown || shown->despawned()) spawner->Spawn(true);
    }
}

// WomanLiving1Cat2

void WomanLiving1Cat2::Awake() { DoSleep(); }

void WomanLiving1Cat2::OnEnable() { StartCoroutine(BeginByState(this)); }

void WomanLiving1Cat2::DoSleep() {
    // The nap's length is drawn here and kept in a member, which BeginByState counts down
    // directly.
    SleepCountdown = sleepTimeRange.Rnd();
    if (SimplePathMover* m = mover.Get()) {
        m->Stop();
        m->SetSelfRotate(false);
    }
    if (Engine::Animation::Animator* a = animator.Get()) a->SetBool("walk", false);
    if (Engine::Transform* bed = sleepLoc.Get()) StageWalk::SnapTo(transform(), bed);
}

void WomanLiving1Cat2::DoWalk() {
    if (Engine::Animation::Animator* a = animator.Get()) a->SetBool("walk", true);
    SimplePathMover* m = mover.Get();
    SimplePath* path = walkPath.Get();
    if (!m || !path) return;
    m->Stop();
    m->SetSelfRotate(true);
    StageWalk::Walk walk;
    // A draw of 0.7 walks the path backwards, 0.2 forwards.
    walk.flip = Engine::Random::Range(0.0f, 1.0f) >= 0.5f;
    walk.smooth = true;
    walk.Owner(this);
    StageWalk::Run(m, path, walk);
}

Engine::Routine WomanLiving1Cat2::BeginByState(WomanLiving1Cat2* self) {
    for (;;) {
        SimplePathMover* m = self->mover.Get();
        // This also catches a walk that was under way when the loop was started again: it is
        // waited out before the cat sleeps.
        if (m && m->isMoving()) {
            Ref<SimplePathMover> moverRef(m);
            Engine::WaitUntil walked([moverRef] { return !moverRef || !moverRef->isMoving(); });
            co_await walked;
            self->DoSleep();
            continue;
        }
        auto sleep = StageTime::Countdown(self, &WomanLiving1Cat2::SleepCountdown);
        co_await sleep;
        self->DoWalk();
        // Without a mover or a path DoWalk starts nothing and the countdown is already spent, so
        // the loop gives up a frame here.
        if (!self->mover || !self->walkPath) co_await Engine::NextFrame{};
    }
}
