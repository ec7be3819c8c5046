#pragma once
// EzMoneyFairy: the character that now and then floats down across the main screen; tapping it
// opens the easy-money offer with the value of its parameter.
// - While enabled, a routine waits a draw of spawnInterval (game time), then until the character
//   has landed, then until a rewarded video is ready, and shows the character when the
//   parameter's value is above 0; again and again.
// - A flight starts at the top of floatArea and falls by `speed` per second, swaying sideways by
//   sin(time since the start) x width x percentWidth; it ends below the area's bottom.
// - The halo turns by haloRotateSpeed degrees per second.
// Main thread only.
#include "economy/parameters/ParameterSelector.h"
#include "foundation/math/RangeFloat.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Rect.h"
#include "platform/time/Routine.h"
#include "foundation/reflection/ToolMarkers.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/RectTransform.h"

class EzMoneyFairy : public Engine::Behaviour, public IToolable {
public:
    // A developer tool of the tool menu: "Fairy Controller" shows the character now.
    int Order() const override { return 0; }
    std::string Label() const override { return "Fairy Controller"; }

    EzMoneyFairy() = default;
    EzMoneyFairy(const EzMoneyFairy& other)
        : Behaviour(other),
          halo(other.halo),
          haloRotateSpeed(other.haloRotateSpeed),
          speed(other.speed),
          percentWidth(other.percentWidth),
          parameter(other.parameter),
          spawnInterval(other.spawnInterval),
          floatArea(other.floatArea),
          fairy(other.fairy) {}

    Engine::Ref<Engine::Transform> halo;
    float haloRotateSpeed = 90.0f;
    float speed = 0.6f;
    float percentWidth = 0.25f;
    Vesk::ParameterSelector parameter;
    Tolvane::RangeFloat spawnInterval;
    Engine::Ref<Engine::UI::RectTransform> floatArea;
    Engine::Ref<Engine::Transform> fairy;

    bool IsFlying() const { return flying; }
    float X() const { return x; }
    float Y() const { return y; }
    Engine::Rect Rect() const;
    double ParameterValue() const;

    void OnPressed();
    void ShowFairy();
    void HideFairy();
    void ForceShow() { ShowFairy(); }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void FlightStep();

    bool flying = false;
    float x = 0.0f;
    float y = 0.0f;
    float yMin = 0.0f;
    float startTime = 0.0f;
    Engine::RoutineHandle spawn;
};
