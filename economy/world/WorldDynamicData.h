#pragma once
// WorldDynamicData: avatar values derived from the health aspect's generators, rebuilt at every
// launch and never saved.
//
// The three generator sets (thinness, hair, workout clothes) are the health aspect's generators
// with evolveVisual set and skipAvatarChange clear, so they have the same members.
// - OnWorldBegin(): each generator of a set that is not bought yet (level 0 or less) gets the
//   set's update subscribed to its upgrade event (bought ones can no longer change the value);
//   then each update runs once.
// - PlayerThinness and PlayerWorkoutClothesFactor: the fraction of the set with a level above 0
//   (0 for an empty set, where the fraction has no meaning); PlayerHairIndex: their number.
//   Each is assigned only when it differs, so the avatar hears only real changes.
// The subscriptions are removed when this object goes (the generators outlive it).
#include <cstdint>
#include <vector>

#include "foundation/events/EventedValue.h"
#include "platform/core/Ref.h"

class Generator;
namespace Vesk {
class World;
class Upgradable;
}  // namespace Vesk

class WorldDynamicData {
public:
    explicit WorldDynamicData(Vesk::World& owner);
    ~WorldDynamicData();
    WorldDynamicData(const WorldDynamicData&) = delete;
    WorldDynamicData& operator=(const WorldDynamicData&) = delete;

    Vesk::World* world() const { return world_.Get(); }

    Tolvane::EventedFloat& PlayerThinness() { return playerThinness; }
    Tolvane::EventedInt& PlayerHairIndex() { return playerHairIndex; }
    Tolvane::EventedFloat& PlayerWorkoutClothesFactor() { return playerWorkoutClothesFactor; }

    std::vector<Generator*> ThinnessGenerators() const { return AvatarGenerators(); }
    std::vector<Generator*> HairGenerators() const { return AvatarGenerators(); }
    std::vector<Generator*> WorkoutClothesGenerators() const { return AvatarGenerators(); }

    void OnWorldBegin();
    void UpdatePlayerThinness();
    void UpdatePlayerHairIndex();
    void UpdatePlayerWorkoutClothesFactor();

private:
    std::vector<Generator*> AvatarGenerators() const;
    static std::int32_t CountBought(const std::vector<Generator*>& set);
    static float BoughtFraction(const std::vector<Generator*>& set);

    Engine::Ref<Vesk::World> world_;
    Tolvane::EventedFloat playerThinness{0.0f};
    Tolvane::EventedInt playerHairIndex{0};
    Tolvane::EventedFloat playerWorkoutClothesFactor{0.0f};
    std::vector<Engine::Ref<Generator>> subscribed;
};
