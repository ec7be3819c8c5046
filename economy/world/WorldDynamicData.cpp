/*
 * Turns the purchase state of the health aspect's avatar generators into evented numbers.
 * OnWorldBegin hooks the three update methods to generators not yet bought and runs each once for
 * a starting value; a later upgrade event calls them again, and they recount the whole set.
 * Generator levels must be in place before OnWorldBegin, because they decide which generators get
 * a subscription.
 */
#include "economy/world/WorldDynamicData.h"

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/world/World.h"

namespace {
constexpr const char* kThinness = "UpdatePlayerThinness";
constexpr const char* kHair = "UpdatePlayerHairIndex";
constexpr const char* kWorkout = "UpdatePlayerWorkoutClothesFactor";
}  // namespace

WorldDynamicData::WorldDynamicData(Vesk::World& owner) : world_(&owner) {}

WorldDynamicData::~WorldDynamicData() {
    // The handlers hold a raw this, so they must be removed before the object is gone. A generator
    // can be listed three times, once per subscribe pass.
    for (const auto& ref : subscribed) {
        Generator* g = ref.Get();
        if (!g) continue;
        g->OnUpgraded.Remove(this, kThinness);
        g->OnUpgraded.Remove(this, kHair);
        g->OnUpgraded.Remove(this, kWorkout);
    }
}

std::vector<Generator*> WorldDynamicData::AvatarGenerators() const {
    std::vector<Generator*> set;
    Vesk::World* w = world_.Get();
    Aspect* health = w ? w->AspectHealth() : nullptr;
    // No world or no health aspect gives an empty set, which leads to 0 in all three values.
    if (!health) return set;
    for (const auto& ref : health->generators) {
        Generator* g = ref.Get();
        if (g && g->evolveVisual && !g->skipAvatarChange) set.push_back(g);
    }
    return set;
}

void WorldDynamicData::OnWorldBegin() {
    const std::vector<Generator*> set = AvatarGenerators();
    auto subscribe = [&](const char* method, auto update) {
        for (Generator* g : set) {
            if (g->CurrentLevel() > 0) continue;
            g->OnUpgraded.Add(this, method, [this, update](Vesk::Upgradable&) { (this->*update)(); });
            subscribed.emplace_back(g);
        }
        (this->*update)();
    };
    subscribe(kThinness, &WorldDynamicData::UpdatePlayerThinness);
    subscribe(kHair, &WorldDynamicData::UpdatePlayerHairIndex);
    subscribe(kWorkout, &WorldDynamicData::UpdatePlayerWorkoutClothesFactor);
}

std::int32_t WorldDynamicData::CountBought(const std::vector<Generator*>& set) {
    std::int32_t count = 0;
    for (Generator* g : set) {
        if (g->CurrentLevel() > 0) ++count;
    }
    return count;
}

float WorldDynamicData::BoughtFraction(const std::vector<Generator*>& set) {
    if (set.empty()) return 0.0f;
    // Levels 0, 3, 1 and 0 give 2 / 4 = 0.5, while the hair index is 2; without the casts, integer
    // division would give 0.
    return static_cast<float>(CountBought(set)) / static_cast<float>(set.size());
}

void WorldDynamicData::UpdatePlayerThinness() {
    const float value = BoughtFraction(ThinnessGenerators());
    if (value != playerThinness.value()) playerThinness.SetValue(value);
}

void WorldDynamicData::UpdatePlayerHairIndex() {
    const std::int32_t value = CountBought(HairGenerators());
    if (value != playerHairIndex.value()) playerHairIndex.SetValue(value);
}

void WorldDynamicData::UpdatePlayerWorkoutClothesFactor() {
    const float value = BoughtFraction(WorkoutClothesGenerators());
    if (value != playerWorkoutClothesFactor.value()) playerWorkoutClothesFactor.SetValue(value);
}
