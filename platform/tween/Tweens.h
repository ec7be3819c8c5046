#pragma once
// Tweens: creating tweens and controlling them by id and by target.
//
// - To<T>(getter, setter, end, duration): a value tween of float, double, Vector2, Vector3,
//   Quaternion or Color on any getter/setter pair, default ease OutQuad (kDefaultEase). Its start
//   value is read when it first runs after its delay.
// - Timer(duration): a tween without a value, for its callbacks.
// - NewSequence(): an empty sequence (see Tween.h).
// - By id (values compared as TweenId says) and by target (the object given to SetTarget; the
//   transform and UI helpers set it): kill (optionally completing), pause, play, restart, complete
//   and goto, each returning how many tweens it changed. Only top-level tweens are found: tweens
//   inside sequences are controlled through their sequence.
// - IsTweening(id): some live tween has the id, paused ones included. TweensById: the live ones,
//   for re-timing.
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweener.h"

namespace Engine::Tween {

class Tweens {
public:
    Tweens() = delete;

    template <class T>
    static Tween To(typename Detail::Tweener<T>::Getter getter, typename Detail::Tweener<T>::Setter setter, T end,
                    float duration) {
        auto core = Detail::MakeCore<Detail::Tweener<T>>(std::move(getter), std::move(setter), end, duration);
        return Register(core);
    }
    static Tween Timer(float duration);
    static Sequence NewSequence();

    static int Kill(const TweenId& id, bool complete = false);
    static int Pause(const TweenId& id);
    static int Play(const TweenId& id);
    static int Restart(const TweenId& id);
    static int Complete(const TweenId& id);
    static int Goto(const TweenId& id, float seconds, bool andPlay = false);
    static bool IsTweening(const TweenId& id);
    static std::vector<Tween> TweensById(const TweenId& id);

    static int KillTarget(const Object* target, bool complete = false);
    static int PauseTarget(const Object* target);
    static int PlayTarget(const Object* target);
    static int RestartTarget(const Object* target);
    static int CompleteTarget(const Object* target);
    static int GotoTarget(const Object* target, float seconds, bool andPlay = false);
    static bool IsTweeningTarget(const Object* target);

    // Live top-level tweens (paused included).
    static int ActiveCount();

    // Engine-internal: puts a new core under the manager's care.
    static Tween Register(const std::shared_ptr<Detail::TweenCore>& core);
};

}  // namespace Engine::Tween
