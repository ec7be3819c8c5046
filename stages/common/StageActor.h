#pragma once
// StageActor: the base of the stage actors that walk on a path mover (`mover`). Destroying the
// actor ends every walk and turn of its mover, so that no walk outlives the actor and no walk's
// callback reaches a stage that is going away with it.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class SimplePathMover;

class StageActor : public Engine::Behaviour {
public:
    Engine::Ref<SimplePathMover> mover;

protected:
    StageActor() = default;
    StageActor(const StageActor&) = default;

    void OnDestroy() override;
};
