#pragma once
// SelfPathMover: scenery that circles an endless loop on its own, without tweens.
//
// At creation the authored group (in the component's own local space), closed by its first point
// once more, is fixed in the parent's local space: moving the parent afterwards carries the loop
// along, moving the object itself does not. With fewer than two points nothing is built and the
// component does nothing. Each frame `distance` (a double, so that hours of circling keep their
// precision) grows by dt x moveSpeed and the object's local position is the loop's lookup at the
// remainder (Catmull-Rom unless sharpPosition); a loop of length 0 stays put. The turn runs every
// frame: along the horizontal path direction (plus forwardOffsetAngle about up) with faceForward,
// else back to the forward it had at creation.
#include <memory>

#include "components/paths/PathGroup.h"
#include "components/paths/ProcessedPathGroup.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

class SelfPathMover : public Engine::Behaviour {
public:
    SelfPathMover() = default;
    SelfPathMover(const SelfPathMover& other);

    float moveSpeed = 5.0f;
    float turnSpeed = 60.0f;
    bool sharpPosition = false;
    bool faceForward = false;
    float forwardOffsetAngle = 0.0f;
    Tolvane::Pathing::PathGroup pathGroup;
    double distance = 0.0;
    Engine::Vector3 targetForward = Engine::Vector3::forward();

    const Tolvane::Pathing::ProcessedPathGroup* ppg() const { return _ppg.get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    std::unique_ptr<Tolvane::Pathing::ProcessedPathGroup> _ppg;
};
