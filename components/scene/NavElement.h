#pragma once
// Tolvane::NavElement: marks a collider's object for a NavSource, with its navigation area.
#include "platform/core/Behaviour.h"

namespace Tolvane {

class NavElement : public Engine::Behaviour {
public:
    ~NavElement() override;

    int area = 0;
};

}  // namespace Tolvane
