#pragma once
// AttachingObject: remembers where an object belongs (a parent by name and a local pose) so that
// a stage can hang it under an object of that name inside another hierarchy.
// - ReadFromCurrent(): the current parent's name (none without a parent) and local pose.
// - Attach(root): the object named parentName at any depth below root (a direct lookup first,
//   then depth first, the first match winning) becomes the parent, and the stored local pose is
//   applied; without such an object (or a name) nothing happens.
#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace Engine {
class Transform;
}

class AttachingObject : public Engine::Behaviour {
public:
    std::optional<std::string> parentName;
    Engine::Vector3 localPos = Engine::Vector3::zero();
    Engine::Vector3 localEul = Engine::Vector3::zero();
    Engine::Vector3 localScale = Engine::Vector3::one();

    void ReadFromCurrent();
    void Attach(Engine::Transform* root);
};
