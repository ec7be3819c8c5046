#pragma once
// HomeOfficeStageController: the player's character at a desk having ideas. The character's
// animator picks a good or a bad idea from the float "idea_val", which this stage redraws at most
// once every randomizeInterval seconds of plain game time (forced on every show), from
// boostedIdeaRange while the room's CombinedSpeed is above 1, else from normalIdeaRange. Entering
// the state "good" pops a positive bubble, "bad" a negative one. No time scale of its own.
#include "foundation/math/RangeFloat.h"
#include "platform/animation/Animator.h"
#include "platform/core/Ref.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/AbstractRoomObject.h"
#include "presentation/rooms/AspectRoom.h"

class HomeOfficeStageController : public AbstractRoomObject<AspectRoom> {
public:
    Engine::Ref<EmojiSpawner> emojiSpawner;
    Engine::Ref<Engine::Animation::Animator> animator;
    Tolvane::RangeFloat normalIdeaRange{-2.0f, 2.0f};
    Tolvane::RangeFloat boostedIdeaRange{-1.0f, 3.0f};
    float randomizeInterval = 1.0f;
    float lastRndTime = -1.0f;

    void RandomizeIdeaValue(bool force);
    void OnMainCharAnimStateEnter(Engine::Animation::Animator* stateAnimator,
                                  Engine::Animation::AnimatorStateInfo stateInfo, int layerIndex);
    void OnMainCharAnimStateUpdate(Engine::Animation::Animator* stateAnimator,
                                   Engine::Animation::AnimatorStateInfo stateInfo, int layerIndex);

protected:
    void OnEnable() override;
};
