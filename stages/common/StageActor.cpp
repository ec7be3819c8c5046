/*
 * Kills the mover's tweens on destruction; an absent mover is skipped.
 */
#include "stages/common/StageActor.h"

#include "presentation/stage/SimplePathMover.h"
#include "stages/common/StageWalk.h"

void StageActor::OnDestroy() { StageWalk::StopWalking(mover.Get()); }
