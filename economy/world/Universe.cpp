#include "economy/world/Universe.h"

#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"

ENGINE_REFLECT(Universe) {
    reflect.Base<Engine::Asset>();
    Engine::SerializeField(reflect, "allWorlds", &Universe::allWorlds);
    reflect.Factory();
}

Universe::Universe() = default;
Universe::~Universe() = default;

void Universe::PreInit() {
    instance = Engine::Ref<Universe>(this);
    OnWorldChanged.Clear();
}

void Universe::Init() {
    if (!hasInit) {
        tapSpeedMultiplier = std::make_shared<Vesk::Parameter>("TapSpeedMultiplier", 1.0);
        for (std::size_t i = 0; i < allWorlds.size(); ++i) {
            Vesk::World* w = allWorlds[i].Get();
            if (!w) continue;
            w->SetIndex(static_cast<std::int32_t>(i));
            w->SetUniverse(Engine::Ref<Universe>(this));
            w->Bootstrap();
        }
    }
    SetWorld(allWorlds.empty() ? nullptr : allWorlds.front().Get());
    hasInit = true;
}

void Universe::SetWorld(Vesk::World* w) {
    if (w == world.Get()) return;
    if (Vesk::World* current = world.Get()) current->Deactivate();
    world = Engine::Ref<Vesk::World>(w);
    if (OnWorldChanged) OnWorldChanged.Invoke(w);
}

void Universe::Save(bool saveAllWorlds, Vesk::World* targetWorld) {
    if (!hasInit) return;
    for (const auto& ref : allWorlds) {
        Vesk::World* w = ref.Get();
        if (!w) continue;
        if (saveAllWorlds || w == world.Get() || w == targetWorld || w->DataDirty()) w->Save();
    }
}
