#pragma once
// Tolvane::Pathing::ComplexPath: control points with handles. Nothing evaluates it yet; it is
// the authored form that tools edit.
//
// ComplexControlPoint: PrevHandle / NextHandle read the stored handle when its type is not None,
// else the zero vector; writing stores the value whatever the type.
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/runtime/EnumInfo.h"

namespace Tolvane::Pathing {

struct ComplexControlPoint {
    enum class HandleType { None = 0, Free = 1 };

    Engine::Vector3 _position;
    Engine::Vector3 _prevHandle;
    Engine::Vector3 _nextHandle;
    HandleType prevHandleType = HandleType::None;
    HandleType nextHandleType = HandleType::None;

    const Engine::Vector3& Position() const { return _position; }
    void SetPosition(const Engine::Vector3& v) { _position = v; }
    Engine::Vector3 PrevHandle() const;
    void SetPrevHandle(const Engine::Vector3& v) { _prevHandle = v; }
    Engine::Vector3 NextHandle() const;
    void SetNextHandle(const Engine::Vector3& v) { _nextHandle = v; }
};

ENGINE_DESCRIBE_ENUM(ComplexControlPoint::HandleType, None, Free);

struct ComplexPath {
    std::vector<ComplexControlPoint> controlPoints;
    bool loop = false;
};

}  // namespace Tolvane::Pathing
