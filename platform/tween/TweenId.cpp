#include "platform/tween/TweenId.h"

namespace Engine::Tween {

InstanceId TweenId::objectId() const {
    if (!holder_ || holder_->type != typeid(Detail::ObjectKey)) return 0;
    return static_cast<const Value<Detail::ObjectKey>&>(*holder_).value.id;
}

}  // namespace Engine::Tween
