#pragma once
// TweenSpeedup: a per-object time scale for the tweens that carry one id (tweenID, or
// customTweenID when useCustomTweenID).
// - SetTimeScale(v): when v differs, stores it and re-times every live tween of the id
//   (UpdateTweensTimeScale); tweens made later take it through GetTweenSpeed at creation.
// - GetTweenSpeed(obj): the timeScale of the TweenSpeedup on obj (a scene object or a component's
//   object), 1 for none or an object without one.
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenId.h"

class TweenSpeedup : public Engine::Behaviour {
public:
    TweenSpeedup() = default;
    TweenSpeedup(const TweenSpeedup& other) = default;

    Engine::Ref<Engine::Object> tweenID;
    bool useCustomTweenID = false;
    Engine::Tween::TweenId customTweenID;

    float timeScale() const { return _timeScale; }
    void SetTimeScale(float value);
    Engine::Tween::TweenId GovernedId() const;
    void UpdateTweensTimeScale();

    static float GetTweenSpeed(const Engine::Object* obj);

private:
    float _timeScale = 1.0f;
};
