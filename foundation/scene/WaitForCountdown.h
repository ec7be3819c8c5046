#pragma once
// Tolvane::WaitForCountdown: a wait of timed routines over a remaining amount that the caller owns
// (a timer, a character's remaining action time), so that other code may add to it or cut it while
// the wait runs, and a routine stopped and started again waits only for what was left.
//
// Each keepWaiting() question, asked by the routine host once per frame from the frame after the
// yield on:
//   1. with a setter: setter(getter() - frame game time * timeScaleGetter()), where getter() counts
//      as 0 without a getter and the scale as 1 without a scale getter;
//   2. keep waiting while there is a getter and getter() (read anew) is above 0.
// Without a getter the wait ends at the first question; without a setter nothing is counted down
// and the wait lasts while the getter stays above 0. A setter that declines to write holds the
// countdown still. Nothing is allocated per question.
#include <utility>

#include "platform/runtime/InlineFunction.h"
#include "platform/time/Routine.h"

namespace Tolvane {

class WaitForCountdown : public Engine::CustomYieldInstruction {
public:
    using Getter = Engine::InlineFunction<float()>;
    using Setter = Engine::InlineFunction<void(float)>;
    using ScaleGetter = Engine::InlineFunction<float()>;

    WaitForCountdown(Getter get, Setter set, ScaleGetter timeScale = {})
        : getter(std::move(get)), setter(std::move(set)), timeScaleGetter(std::move(timeScale)) {}

    bool keepWaiting() override;

    Getter getter;
    Setter setter;
    ScaleGetter timeScaleGetter;
};

}  // namespace Tolvane
