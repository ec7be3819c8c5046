#pragma once
// Tolvane::Spinner: a steady spin about `axis`, `speed` degrees per second of its clock, about
// the object's own axes (Self) or the world's (World). Revert restores the angles of Begin.
#include "components/quick/QuickAnimBase.h"
#include "platform/runtime/EnumInfo.h"

namespace Tolvane {

// Which axes a rotation is about: the world's or the object's own.
enum class Space { World = 0, Self = 1 };

ENGINE_DESCRIBE_ENUM(Space, World, Self);

class Spinner : public QuickAnimBase {
public:
    Engine::Vector3 axis = Engine::Vector3::forward();
    float speed = 90.0f;
    Space space = Space::Self;
    Engine::Vector3 cachedEul;

    void Begin() override;
    void Revert() override;

protected:
    void DoAnim() override;
};

}  // namespace Tolvane
