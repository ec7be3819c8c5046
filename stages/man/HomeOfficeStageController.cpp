/*
 * Drives an animator with random numbers and answers its states with emoji. The enable hook and
 * the two animator callbacks all end in the same redraw, which writes one float into the animator;
 * the enter callback first turns the entered state's name into a bubble. The redraws share one
 * timestamp, so callbacks that come often still change the value only once per interval.
 */
#include "stages/man/HomeOfficeStageController.h"

#include "platform/core/SceneEvent.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "stages/common/StageBoost.h"

ENGINE_REFLECT(HomeOfficeStageController) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(RandomizeIdeaValue);
    Engine::SceneMethod<&HomeOfficeStageController::OnMainCharAnimStateEnter>(reflect, "OnMainCharAnimStateEnter");
    Engine::SceneMethod<&HomeOfficeStageController::OnMainCharAnimStateUpdate>(reflect, "OnMainCharAnimStateUpdate");
}

void HomeOfficeStageController::OnEnable() { RandomizeIdeaValue(true); }

void HomeOfficeStageController::RandomizeIdeaValue(bool force) {
    const float now = Engine::Time::time();
    // With the default interval of 1, a draw at time 10.0 makes a call at 10.4 return here, while
    // one at 11.0 draws again. A forced call skips the test but still restarts the interval.
    if (!force && now - lastRndTime < randomizeInterval) return;
    lastRndTime = now;
    const Tolvane::RangeFloat& range = StageBoost::IsRoomBoosted(*this) ? boostedIdeaRange : normalIdeaRange;
    const float value = range.Rnd();
    if (Engine::Animation::Animator* live = animator.Get()) live->SetFloat("idea_val", value);
}

void HomeOfficeStageController::OnMainCharAnimStateEnter(Engine::Animation::Animator*,
                                                         Engine::Animation::AnimatorStateInfo stateInfo, int) {
    if (stateInfo.IsName("good")) {
        if (EmojiSpawner* spawner = emojiSpawner.Get()) spawner->Spawn(true);
    } else if (stateInfo.IsName("bad")) {
        if (EmojiSpawner* spawner = emojiSpawner.Get()) spawner->Spawn(false);
    }
    RandomizeIdeaValue(false);
}

void HomeOfficeStageController::OnMainCharAnimStateUpdate(Engine::Animation::Animator*,
                                                          Engine::Animation::AnimatorStateInfo, int) {
    RandomizeIdeaValue(false);
}
