#pragma once
// AdsConsole: a marker without behaviour. The start-up object's native message that shows the
// adverts console activates the scene object carrying it, below the scene object "Canvas".
#include "platform/core/Behaviour.h"

class AdsConsole : public Engine::Behaviour {
public:
    AdsConsole() = default;
    AdsConsole(const AdsConsole&) = default;
    ~AdsConsole() override;
};
