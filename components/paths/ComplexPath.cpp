/*
 * Reads the handles of a control point through their type and registers the path types for
 * reflection. The type only hides a stored handle, so setting it back to Free brings the old value
 * back.
 */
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
    ENGINE_FIELD(_position).Private();
    ENGINE_FIELD(_prevHandle).Private();
    ENGINE_FIELD(_nextHandle).Private();
    ENGINE_FIELD(prevHandleType);
    ENGINE_FIELD(nextHandleType);
    // These go through the accessors: reading PrevHandle while its type is None and writing the
    // result back replaces the stored handle with zero.
    ENGINE_PROPERTY(Position, SetPosition);
    ENGINE_PROPERTY(PrevHandle, SetPrevHandle);
    ENGINE_PROPERTY(NextHandle, SetNextHandle);
    reflect.Factory();
}

ENGINE_REFLECT(Tolvane::Pathing::ComplexPath) {
    ENGINE_FIELD(controlPoints);
    ENGINE_FIELD(loop);
    reflect.Factory();
}
