#include "economy/world/World.h"

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/storage/AbstractDataStorage.h"
#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/FileUtils.h"
#include "economy/world/Universe.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventType.h"
#include "platform/assets/AssetValues.h"

ENGINE_REFLECT(Vesk::World) {
    using R = Vesk::World;
    reflect.Base<Engine::Asset>();
    Engine::SerializeField(reflect, "dataName", &R::dataName);
    Engine::SerializeField(reflect, "aspectHealth", &R::aspectHealth);
    Engine::SerializeField(reflect, "aspectCareer", &R::aspectCareer);
    Engine::SerializeField(reflect, "aspectSocial", &R::aspectSocial);
    reflect.Factory();
}

namespace Vesk {

World::World() = default;

Aspect* World::AspectHealth() const { return aspectHealth.Get(); }
Aspect* World::AspectCareer() const { return aspectCareer.Get(); }
Aspect* World::AspectSocial() const { return aspectSocial.Get(); }
World::~World() = default;

World* World::Current() {
    ::Universe* universe = ::Universe::Instance();
    return universe ? universe->World() : nullptr;
}

IGameSettings& World::DataStorage() {
    if (!dataStorage) dataStorage = std::make_unique<BinaryDataStorage>(FileUtils::GetDocumentPath(dataName));
    return *dataStorage;
}

SecuredDouble World::Gold() { return DataStorage().Gold(); }

void World::SetGold(SecuredDouble value) {
    DataStorage().SetGold(value);
    OnGoldChanged.Invoke();
    EventDispatcher::Instance().Dispatch(EventType::GoldChanged, Engine::Any());
    OnChanged.Invoke(*this, "gold");
}

void World::Bootstrap() {
    Wakeup();
    Load();
    Begin();
}

void World::Wakeup() {
    currentState = State::None;
    const std::array<::AspectType, 3> types = {::AspectType::Health, ::AspectType::Career, ::AspectType::Social};
    const auto aspects = Aspects();
    for (std::size_t i = 0; i < aspects.size(); ++i) {
        if (aspects[i]) aspects[i]->SetIndex(static_cast<std::int32_t>(i));
    }
    parameters = std::make_unique<Vesk::Parameters>();
    parameters->SetWorld(Engine::Ref<World>(this));
    if (::Universe* owner = universe.Get()) {
        if (owner->TapSpeedMultiplier()) parameters->CombinedSpeedMultiplier()->AddParameter(owner->TapSpeedMultiplier());
    }
    for (std::size_t i = 0; i < aspects.size(); ++i) {
        if (!aspects[i]) continue;
        aspects[i]->SetWorld(Engine::Ref<World>(this));
        aspects[i]->SetAspectType(types[i]);
    }
    for (Aspect* aspect : aspects) {
        if (aspect) parameters->Inject(*aspect);
    }
    for (Aspect* aspect : aspects) {
        if (!aspect) continue;
        for (const auto& g : aspect->generators) {
            if (g) parameters->Inject(*g);
        }
    }
    for (Aspect* aspect : aspects) {
        if (!aspect) continue;
        for (const auto& g : aspect->generators) {
            if (g && g->availableConditions.type != AvailableConditions::Type::None) {
                parameters->Inject(g->availableConditions);
            }
        }
    }
    for (Aspect* aspect : aspects) {
        if (aspect) aspect->Wakeup();
    }
}

void World::Load() {
    IGameSettings& file = DataStorage();
    if (!file.HasData(AbstractDataStorage::KeyGold)) SetGold(SecuredDouble(100.0));
    for (Aspect* aspect : Aspects()) {
        if (aspect) aspect->Load(file);
    }
}

void World::Begin() {
    for (Aspect* aspect : Aspects()) {
        if (aspect) aspect->Begin();
    }
    for (Aspect* aspect : Aspects()) {
        if (aspect && aspect->unlockCost <= 0.0) aspect->IsUnlocked().SetValue(true);
    }
    currentState = State::Operating;
}

void World::Save() {
    if (currentState == State::None) return;
    for (Aspect* aspect : Aspects()) {
        if (aspect) aspect->Save();
    }
    DataStorage().Save();
    dataDirty = false;
}

void World::Deactivate() {
    Save();
    OnDeactivated.Invoke();
}

}  // namespace Vesk
