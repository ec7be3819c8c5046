#pragma once
// VisitorQueue: the visitor queue of the CEO offices, the part both offices run the same way.
// Visitors taken in turn from `employeePrefabs` walk `queuePath` from the object pool; at its end
// one waits while two are inside (sent to a place and not yet through its way out), the others
// are sent to a place at once; at their place they line up in `talkQueue`; the first of the line
// talks with the CEO for a draw of the stage's talk time (scaled on the stage's time scale), then
// leaves, and the next of the line follows. Four spawn requests at set-up yield three visitors
// one after another: a request made while one walks the queue path is deferred (`spawnLeft`), an
// arrival at the waiting spot serves a deferred one.
//
// The office (Derived, CRTP) supplies what differs between the two:
//   Init()                 builds its places once
//   AnyPlaceEmpty()        whether a place is free
//   PrepareVisitor(v)      a spawned visitor's last set-up before the queue path (may be empty)
//   TakeFreePlace(v)       gives her the first free place; the path she walks in along, or none
//   Seated(v)              her last step at the place, turned to the CEO (may be empty)
//   MoveOut(v)             walks her out; calls Departed() once her place may be taken again
//   SideOf(v)              her place's side, true for the right
// Visitor: Init(), MoveAnim(), StandStillAnim(), `mover`. Stage: Talk(visitor, right),
// TalkTime(), Man() (the CEO), `timeScale`.
//
// On enable a running conversation gets a new timer draw; the routine that chains the next
// conversation after a timer is not restarted: the next conversation then starts when the next
// visitor reaches her place. Walk callbacks hold Refs and do nothing once queue or visitor is gone.
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/RingQueue.h"
#include "platform/time/Routine.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/common/StageSpawn.h"
#include "stages/common/StageTime.h"
#include "stages/common/StageWalk.h"

template <class Derived, class Visitor, class Stage>
class VisitorQueue : public Engine::Behaviour {
public:
    Engine::Ref<SimplePath> queuePath;
    Engine::Ref<SimplePath> outPath;
    std::vector<Engine::Ref<Visitor>> employeePrefabs;
    Engine::RingQueue<Engine::Ref<Visitor>> talkQueue;
    Engine::Ref<Visitor> waitingEmployee;
    Engine::Ref<Visitor> talkingEmployee;
    Engine::Ref<Stage> StageController;
    bool isTalking = false;
    bool spawned = false;
    int goInNum = 0;
    int spawnLeft = 0;
    int currentPrefabIndex = 0;

    // The set-up before the stage's first frame: the places, then four spawn requests.
    void Spawn() {
        self().Init();
        for (int i = 0; i < 4; ++i) {
            SpawnEmployee();
            MoveInSetUp();
        }
    }

    void SpawnEmployee() {
        if (spawned) {
            ++spawnLeft;
            return;
        }
        if (employeePrefabs.empty() || !queuePath) return;
        spawned = true;
        --spawnLeft;
        const Engine::Ref<Visitor>& chosen = employeePrefabs[static_cast<std::size_t>(currentPrefabIndex)];
        currentPrefabIndex = (currentPrefabIndex + 1) % static_cast<int>(employeePrefabs.size());
        Visitor* visitor = chosen ? StageSpawn::Spawn(*chosen, transform(), transform()->position(),
                                                      Engine::Quaternion::identity())
                                  : nullptr;
        SimplePathMover* mover = visitor ? visitor->mover.Get() : nullptr;
        if (!mover) {
            // Nobody walks the queue path: the next request may spawn.
            spawned = false;
            return;
        }
        visitor->Init();
        visitor->MoveAnim();
        self().PrepareVisitor(visitor);
        Engine::Ref<VisitorQueue> queue(this);
        Engine::Ref<Visitor> who(visitor);
        StageWalk::PlaceAndRun(mover, queuePath.Get(), StageWalk::Walk().Owner(this).Done([queue, who] {
            if (VisitorQueue* live = queue.Get(); live && who) live->OnQueueEnd(who.Get());
        }));
    }

    void MoveInSetUp() {
        if (self().AnyPlaceEmpty() && goInNum <= 1 && waitingEmployee) SendIn();
    }

    void GoToTalk() {
        if (goInNum <= 1) SendIn();
    }

    // To the first free place: straight to the nearest point of its way in, then along it.
    void MoveIn(Visitor* visitor) {
        SimplePath* way = self().TakeFreePlace(visitor);
        if (!way) return;
        visitor->MoveAnim();
        SimplePathMover* mover = visitor->mover.Get();
        if (!mover) return;
        Engine::Ref<VisitorQueue> queue(this);
        Engine::Ref<Visitor> who(visitor);
        StageWalk::WalkFromNearest(mover, way, StageWalk::Walk().Owner(this).Done([queue, who] {
            if (VisitorQueue* live = queue.Get(); live && who) live->AtPlace(who.Get());
        }));
    }

protected:
    void OnEnable() override {
        if (isTalking) StartCoroutine(ConversationTimer(this));
    }
    void Start() override { Spawn(); }

    // Her place may be taken again: the waiting visitor goes in, a new one is asked for.
    void Departed() {
        --goInNum;
        if (goInNum <= 1) SendIn();
        SpawnEmployee();
    }

private:
    Derived& self() { return static_cast<Derived&>(*this); }

    void OnQueueEnd(Visitor* visitor) {
        waitingEmployee = Engine::Ref<Visitor>(visitor);
        if (goInNum > 1) {
            visitor->StandStillAnim();
        } else {
            SendIn();
        }
        spawned = false;
        if (spawnLeft > 0) SpawnEmployee();
    }

    // At her place: standing, turned to the CEO, in line, and talking at once when nobody talks.
    void AtPlace(Visitor* visitor) {
        visitor->StandStillAnim();
        if (Stage* stage = StageController.Get(); stage && stage->Man()) {
            StageWalk::FaceFlat(visitor->mover.Get(), stage->Man()->transform()->position());
        }
        self().Seated(visitor);
        talkQueue.emplace_back(visitor);
        if (!isTalking) StartCoroutine(Conversation(this));
    }

    void SendIn() {
        Visitor* visitor = waitingEmployee.Get();
        if (!visitor) return;
        self().MoveIn(visitor);
        waitingEmployee = nullptr;
        ++goInNum;
    }

    static Engine::Routine Conversation(VisitorQueue* queue) {
        for (;;) {
            while (!queue->talkQueue.empty() && !queue->talkQueue.front()) queue->talkQueue.pop_front();
            if (queue->talkQueue.empty()) co_return;
            queue->talkingEmployee = queue->talkQueue.front();
            queue->talkQueue.pop_front();
            if (Stage* stage = queue->StageController.Get()) {
                Visitor* visitor = queue->talkingEmployee.Get();
                stage->Talk(visitor, queue->self().SideOf(visitor));
            }
            queue->isTalking = true;
            Engine::Routine timer = ConversationTimer(queue);
            co_await std::move(timer);
            if (queue->talkQueue.empty()) co_return;
        }
    }

    static Engine::Routine ConversationTimer(VisitorQueue* queue) {
        Stage* stage = queue->StageController.Get();
        auto wait = StageTime::Scaled(stage ? stage->TalkTime() : 0.0f, stage);
        co_await wait;
        queue->isTalking = false;
        if (Visitor* visitor = queue->talkingEmployee.Get()) queue->self().MoveOut(visitor);
    }
};
