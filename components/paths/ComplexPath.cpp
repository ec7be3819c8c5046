#include "components/paths/ComplexPath.h"

#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Reflection.h"

using Tolvane::Pathing::ComplexControlPoint;
using Tolvane::Pathing::ComplexPath;

Engine::Vector3 ComplexControlPoint::PrevHandle() const {
    return prevHandleType != HandleType::None ? _prevHandle : Engine::Vector3::zero();
}

Engine::Vector3 ComplexControlPoint::NextHandle() const {
    return nextHandleType != HandleType::None ? _nextHandle : Engine::Vector3::zero();
}

ENGINE_REFLECT(Tolvane::Pathing::ComplexControlPoint) {
    Engine::Enums::Register<ComplexControlPoint::HandleType>(
        {{"None", ComplexControlPoint::HandleType::None}, {"Free", ComplexControlPoint::HandleType::Free}});
    reflect.Field("_position", &ComplexControlPoint::_position).Private();
    reflect.Field("_prevHandle", &ComplexControlPoint::_prevHandle).Private();
    reflect.Field("_nextHandle", &ComplexControlPoint::_nextHandle).Private();
    reflect.Field("prevHandleType", &ComplexControlPoint::prevHandleType);
    reflect.Field("nextHandleType", &ComplexControlPoint::nextHandleType);
    reflect.Property("Position", &ComplexControlPoint::Position, &ComplexControlPoint::SetPosition);
    reflect.Property("PrevHandle", &ComplexControlPoint::PrevHandle, &ComplexControlPoint::SetPrevHandle);
    reflect.Property("NextHandle", &ComplexControlPoint::NextHandle, &ComplexControlPoint::SetNextHandle);
    reflect.Factory();
}

ENGINE_REFLECT(Tolvane::Pathing::ComplexPath) {
    reflect.Field("controlPoints", &ComplexPath::controlPoints);
    reflect.Field("loop", &ComplexPath::loop);
    reflect.Factory();
}
