/*
 * Records an object's place in its hierarchy and restores it under another root; Attach depends on
 * the fields that ReadFromCurrent, or the scene data, has filled.
 */
#include "presentation/stage/AttachingObject.h"

#include "foundation/scene/ObjectExtensions.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(AttachingObject) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(ReadFromCurrent);
}

void AttachingObject::ReadFromCurrent() {
    Engine::Transform* t = transform();
    if (Engine::Transform* parent = t->parent()) {
        parentName = parent->sceneObject()->name();
    } else {
        // Clearing the name makes a later Attach do nothing instead of using an outdated parent.
        parentName.reset();
    }
    localPos = t->localPosition();
    localEul = t->localEulerAngles();
    localScale = t->localScale();
}

void AttachingObject::Attach(Engine::Transform* root) {
    if (!root || !parentName) return;
    Engine::Transform* target = Tolvane::ObjectExtensions::FindDeep(root, *parentName);
    if (!target) return;
    Engine::Transform* t = transform();
    // The parent comes first, because the pose set next is relative to it.
    t->SetParent(target, false);
    t->SetLocalPosition(localPos);
    t->SetLocalEulerAngles(localEul);
    t->SetLocalScale(localScale);
}
