#pragma once
// WorldButtons: of the switch buttons below it, shows exactly those leading to the next world
// (the one after the current world in the universe's list, the first after the last).
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class SwitchWorldButton;
namespace Vesk {
class World;
}

class WorldButtons : public Engine::Behaviour {
public:
    const std::vector<Engine::Ref<SwitchWorldButton>>& buttons();

    void UpdateButtons();
    void OnWorldSet(Vesk::World* world);

protected:
    void OnEnable() override { UpdateButtons(); }

private:
    std::vector<Engine::Ref<SwitchWorldButton>> _buttons;
    bool found = false;
};
