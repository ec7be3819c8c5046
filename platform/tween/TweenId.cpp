/*
 * Gives the instance id an id names, 0 for other ids.
 */
#include "platform/tween/TweenId.h"

namespace Engine::Tween {

InstanceId TweenId::objectId() const {
    return isObject_ ? object_ : 0;
}

}  // namespace Engine::Tween
