#pragma once
// The woman CEO's office: visitors with a suitcase or a tablet walk in along the queue path, wait
// at its end while two are inside, walk to a free place left or right of the desk along that
// place's way in, and, in turn, talk with the CEO while a bubble loop plays over them; then they
// leave along the place's way out and the shared exit. The queue is VisitorQueue's, as in the man's
// office; what this office does its own way:
//
// - WomanCEOEmployeeController: every place has a way in and a way out. The next visitor is sent
//   in, and a new one asked for, as soon as the leaver is through her place's way out, while she
//   still walks the shared exit. A visitor at a right-side place has her loop's bubbles mirrored
//   (x of the spawner's scale made negative) until she goes back to the pool, where the mirroring
//   is undone; both steps set the sign rather than flip it, so a pooled visitor is never mirrored
//   twice.
// - WomanCEOStageController: no talk turns; a conversation is the visitor's bubble loop and the
//   CEO's pose. StopTalking stops every routine of the stage, also from inside one of them (that
//   routine ends at its next wait). On enable it hands itself to the queue and, while a visitor
//   talks, starts her loop and the CEO's "talkBlend" tween again.
// - WomanCEOEmployee / WomanCEOMainCharacter: prop and blend tweens last 0.25 s on game time,
//   not on the stage's scale. The movers keep their own speeds.
#include <memory>
#include <vector>

#include "foundation/math/RangeFloat.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "presentation/emoji/EmojiAutoSpawner.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/common/VisitorQueue.h"
#include "stages/common/StageActor.h"

class WomanCEOStageController;

// A place by the desk: its way in from the waiting spot, its way out, its side.
struct WomanCEOPlace {
    Engine::Ref<SimplePath> inPath;
    Engine::Ref<SimplePath> outPath;
    bool empty = true;
    bool right = false;
};

class WomanCEOEmployee : public StageActor {
public:
    struct IpadGroup {
        Engine::Ref<Engine::SceneObject> ipad;
        Engine::Ref<Engine::Transform> ipadMove;
        Engine::Ref<Engine::Transform> ipadIdle;
    };
    struct SuitcaseGroup {
        Engine::Ref<Engine::SceneObject> suitcase;
        Engine::Ref<Engine::SceneObject> suitcaseGround;
    };

    Engine::Ref<Engine::Animation::Animator> animator;
    Engine::Ref<EmojiAutoSpawner> autoSpawner;
    IpadGroup ipadGroup;
    SuitcaseGroup suitcaseGroup;
    // Her place while she is sent to one, none in the pool.
    std::shared_ptr<WomanCEOPlace> Path;
    int Case = 0;

    void ResetItems();
    void InitItems();
    void Init();
    void SetSuitcaseWhileTalk(bool talk);
    void IpadMove(const Engine::Transform* pose);
    void MoveAnim();
    void StandStillAnim();
    void Talk();
    void StopTalking();
    // The loop's bubble anchor mirrored for a right-side place, or back to normal.
    void MirrorBubbles(bool mirrored);

protected:
    void OnEnable() override;
};

class WomanCEOMainCharacter : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animation::Animator> animator;
    bool right = false;

    void Talk(bool talkRight);
    void StopTalking();
};

class WomanCEOEmployeeController
    : public VisitorQueue<WomanCEOEmployeeController, WomanCEOEmployee, WomanCEOStageController> {
public:
    struct PathPos {
        Engine::Ref<SimplePath> inPath;
        Engine::Ref<SimplePath> outPath;
        bool right = false;
    };
    using PathState = WomanCEOPlace;

    std::vector<PathPos> mainPath;
    std::vector<std::shared_ptr<PathState>> pathStates;

    void Init();
    void MoveOut(WomanCEOEmployee* employee);
    // The side of the place whose way in is `path`; true when none is.
    bool GetPathDir(const SimplePath* path) const;

    // The office's own steps of the queue (VisitorQueue).
    bool AnyPlaceEmpty() const;
    void PrepareVisitor(WomanCEOEmployee*) {}
    SimplePath* TakeFreePlace(WomanCEOEmployee* employee);
    // A right-side place mirrors her bubbles.
    void Seated(WomanCEOEmployee* employee);
    bool SideOf(const WomanCEOEmployee* employee) const {
        return GetPathDir(employee->Path ? employee->Path->inPath.Get() : nullptr);
    }

private:
    void OnGone(WomanCEOEmployee* employee);

    bool initialised = false;
};

class WomanCEOStageController : public Engine::Behaviour {
public:
    Tolvane::RangeFloat talkTime;
    Engine::Ref<WomanCEOEmployeeController> employeeController;
    Engine::Ref<WomanCEOMainCharacter> woman;
    float timeScale = 1.0f;
    Engine::Ref<WomanCEOEmployee> employee;
    bool right = false;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float s) { timeScale = s; }

    void Talk(WomanCEOEmployee* visitor, bool talkRight);
    void StopTalking(WomanCEOEmployee* visitor);
    float TalkTime() const { return talkTime.Rnd(); }
    WomanCEOMainCharacter* Man() const { return woman.Get(); }

protected:
    void OnEnable() override;
};
