/*
 * Finds the world after the current one and activates the child buttons that target it,
 * deactivating the others. It runs on enable and on each OnWorldSet call, using a button list
 * collected once.
 */
#include "ui/popups/WorldButtons.h"

#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "ui/popups/SwitchWorldButton.h"

ENGINE_REFLECT(WorldButtons) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(UpdateButtons);
    ENGINE_METHOD(OnWorldSet);
}

const std::vector<Engine::Ref<SwitchWorldButton>>& WorldButtons::buttons() {
    // The flag, not an empty list, records that the search was done, so an object without buttons
    // is not searched again.
    if (!found) {
        found = true;
        for (SwitchWorldButton* button : sceneObject()->GetComponentsInChildren<SwitchWorldButton>(true)) {
            _buttons.emplace_back(button);
        }
    }
    return _buttons;
}

// The argument is ignored; UpdateButtons asks the Universe for its current world.
void WorldButtons::OnWorldSet(Vesk::World*) { UpdateButtons(); }

void WorldButtons::UpdateButtons() {
    Universe* universe = Universe::Instance();
    const Vesk::World* current = universe ? universe->World() : nullptr;
    const Vesk::World* next = nullptr;
    if (universe && current && !universe->allWorlds.empty()) {
        const auto& worlds = universe->allWorlds;
        for (std::size_t i = 0; i < worlds.size(); ++i) {
            if (worlds[i].Get() == current) {
                // The modulo wraps the end: with two worlds, index 1 gives (1 + 1) % 2 = 0.
                next = worlds[(i + 1) % worlds.size()].Get();
                break;
            }
        }
    }
    for (const auto& ref : buttons()) {
        SwitchWorldButton* button = ref.Get();
        if (!button) continue;
        // The test of next matters: without it, a button with no target would equal a null next
        // and be shown.
        button->sceneObject()->SetActive(next && button->targetWorld.Get() == next);
    }
}
