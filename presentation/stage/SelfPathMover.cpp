/*
 * Carries an object round a closed loop by wrapping an ever-growing distance to the loop's length.
 * Awake bakes the points once; Update looks up the position and leaves the turning to
 * SimplePathMover::TurnTowards. Between frames targetForward holds the heading, which stays as it
 * was when no new direction is found.
 */
#include "presentation/stage/SelfPathMover.h"

#include <cmath>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "presentation/stage/SimplePathMover.h"

ENGINE_REFLECT(SelfPathMover) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(moveSpeed);
    ENGINE_FIELD(turnSpeed);
    ENGINE_FIELD(sharpPosition);
    ENGINE_FIELD(faceForward);
    ENGINE_FIELD(forwardOffsetAngle);
}

using Engine::Vector3;

// The copy builds its own loop when it is created.
SelfPathMover::SelfPathMover(const SelfPathMover& other)
    : Engine::Behaviour(other),
      moveSpeed(other.moveSpeed),
      turnSpeed(other.turnSpeed),
      sharpPosition(other.sharpPosition),
      faceForward(other.faceForward),
      forwardOffsetAngle(other.forwardOffsetAngle),
      pathGroup(other.pathGroup),
      targetForward(other.targetForward) {}

void SelfPathMover::Awake() {
    _ppg.reset();
    const auto details = pathGroup.ExplodeGroup();
    if (details.size() >= 2) {
        const Engine::Transform* self = transform();
        const Engine::Transform* parent = self->parent();
        std::vector<Vector3> positions;
        positions.reserve(details.size() + 1);
        for (const auto& d : details) {
            // The points go from own space through world to parent space, the space
            // SetLocalPosition expects. Left in own space they would shift with the object as it
            // moves.
            const Vector3 world = self->TransformPoint(d.position);
            positions.push_back(parent ? parent->InverseTransformPoint(world) : world);
        }
        // Three authored points become four positions, the last segment leading back to the start.
        positions.push_back(positions.front());
        _ppg = std::make_unique<Tolvane::Pathing::ProcessedPathGroup>(positions);
    }
    targetForward = transform()->rotation() * Vector3::forward();
}

void SelfPathMover::Update() {
    if (!_ppg) return;
    const float dt = Engine::Time::deltaTime();
    distance += static_cast<double>(dt) * static_cast<double>(moveSpeed);
    const double length = _ppg->length;
    if (length > 0.0) {
        // With a length of 10, a distance of 23 gives 3. The check above keeps fmod from dividing
        // by zero.
        const double d = std::fmod(distance, length);
        if (const auto lookup = _ppg->Interpolate(static_cast<float>(d), true)) {
            transform()->SetLocalPosition(sharpPosition ? lookup->position() : lookup->smoothPosition());
            if (faceForward && lookup->point1()) {
                const Engine::Transform* parent = transform()->parent();
                Vector3 dir = parent ? parent->TransformDirection(lookup->point1()->dir) : lookup->point1()->dir;
                // Flattening keeps the object upright. A vertical stretch leaves a zero vector,
                // for which TurnTowards does nothing.
                dir.y = 0.0f;
                targetForward = Engine::Quaternion::AngleAxis(forwardOffsetAngle, Vector3::up()) * dir;
            }
        }
    }
    SimplePathMover::TurnTowards(*transform(), targetForward, turnSpeed, dt);
}
