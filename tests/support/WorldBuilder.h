#pragma once
// A hand-built world for the economy tests, in a few lines:
//
//   TestSupport::WorldBuilder man("man.dat");
//   Generator& shop = man.AddGenerator(AspectType::Health, "shop", {10, 10, 0, 1});
//   man.Aspect(AspectType::Career).unlockCost = 1000;
//   man.AddBooster(&shop, "shop-booster");
//   Universe& universe = man.MakeUniverse();
//
// The builder owns every asset it makes (the world, its three aspects, generators, the booster
// manager and boosters, the living life) and keeps them at fixed addresses until it is destroyed,
// so it must outlive whatever holds references to them (a universe, a test's subscriptions). The
// aspects exist from the start, free (unlock cost 0) and named after their kind ("HealthIncome",
// "HealthIncomeNoVideo", "VideoHealthMultiplier"), as the world's parameter graph expects; the
// booster manager and the living life are made and attached on first use. Header-only, so that the
// shared test library stays free of the game library (the engine's module tests link without it).
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/items/AspectBooster.h"
#include "economy/items/AspectType.h"
#include "economy/items/Booster.h"
#include "economy/items/BoosterManager.h"
#include "economy/items/Generator.h"
#include "economy/items/LivingLife.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"

namespace TestSupport {

// A generator's price and income curve: cost c0 * c1^level, income v0 + v1 * level.
struct GeneratorCurve {
    double c0 = 10;
    double c1 = 10;
    double v0 = 0;
    double v1 = 1;
};

class WorldBuilder {
public:
    explicit WorldBuilder(std::string dataName) : world(std::make_unique<Vesk::World>()) {
        world->dataName = std::move(dataName);
        for (std::size_t i = 0; i < aspects.size(); ++i) {
            aspects[i] = std::make_unique<::Aspect>();
            const std::string kind = KindName(i);
            aspects[i]->guid = world->dataName + "/" + kind;
            aspects[i]->incomeParamSelector.name = kind + "Income";
            aspects[i]->incomeNoVideoParamSelector.name = kind + "IncomeNoVideo";
            aspects[i]->speedUpParamSelector.name = "Video" + kind + "Multiplier";
        }
        world->aspectHealth = aspects[0].get();
        world->aspectCareer = aspects[1].get();
        world->aspectSocial = aspects[2].get();
    }
    WorldBuilder(const WorldBuilder&) = delete;
    WorldBuilder& operator=(const WorldBuilder&) = delete;
    ~WorldBuilder() {
        // The universe refers to the world, the world to its parts: release in that order.
        universe.reset();
        world.reset();
    }

    Vesk::World& World() const { return *world; }
    ::Aspect& Aspect(::AspectType type) const { return *aspects.at(IndexOf(type)); }

    // A generator appended to the aspect's authored list.
    Generator& AddGenerator(::AspectType type, const std::string& id, GeneratorCurve curve = GeneratorCurve()) {
        generators.push_back(std::make_unique<Generator>());
        Generator& g = *generators.back();
        g.id = id;
        g.c0 = curve.c0;
        g.c1 = curve.c1;
        g.v0 = curve.v0;
        g.v1 = curve.v1;
        Aspect(type).generators.emplace_back(&g);
        return g;
    }

    ::BoosterManager& Boosters() {
        if (!boosterManager) {
            boosterManager = std::make_unique<::BoosterManager>();
            world->boosterManager = boosterManager.get();
        }
        return *boosterManager;
    }

    Booster& AddBooster(Engine::Asset* target, const std::string& id, int maxLevel = 10) {
        boosters.push_back(std::make_unique<Booster>());
        Booster& b = *boosters.back();
        b.id = id;
        b.target = Engine::Ref<Engine::Asset>(target);
        b.maxLevel = Vesk::SecuredInt(maxLevel);
        Boosters().boosters.emplace_back(&b);
        return b;
    }

    AspectBooster& AddAspectBooster(Engine::Asset* target, const std::string& id) {
        aspectBoosters.push_back(std::make_unique<AspectBooster>());
        AspectBooster& b = *aspectBoosters.back();
        b.id = id;
        b.target = Engine::Ref<Engine::Asset>(target);
        Boosters().aspectBoosters.emplace_back(&b);
        return b;
    }

    ::LivingLife& Living() {
        if (!livingLife) {
            livingLife = std::make_unique<::LivingLife>();
            livingLife->guid = world->dataName + "/Living";
            world->livingLife = livingLife.get();
        }
        return *livingLife;
    }

    // A universe of this world and the others' (man world first when this is the man world).
    ::Universe& MakeUniverse(const std::vector<WorldBuilder*>& others = {}) {
        universe = std::make_unique<::Universe>();
        universe->allWorlds.emplace_back(world.get());
        for (WorldBuilder* other : others) universe->allWorlds.emplace_back(&other->World());
        return *universe;
    }

    // PreInit and Init of the universe made by MakeUniverse: every world wakes, loads and begins.
    void Boot() const {
        if (!universe) throw std::logic_error("WorldBuilder: Boot before MakeUniverse");
        universe->PreInit();
        universe->Init();
    }

private:
    static std::size_t IndexOf(::AspectType type) {
        switch (type) {
            case ::AspectType::Health: return 0;
            case ::AspectType::Career: return 1;
            case ::AspectType::Social: return 2;
            default: break;
        }
        throw std::invalid_argument("WorldBuilder: a world has no aspect of that type");
    }
    static std::string KindName(std::size_t index) {
        static const std::array<const char*, 3> names = {"Health", "Career", "Social"};
        return names.at(index);
    }

    // Declared first, destroyed last: the parts outlive the world and the universe above them.
    std::array<std::unique_ptr<::Aspect>, 3> aspects;
    std::vector<std::unique_ptr<Generator>> generators;
    std::vector<std::unique_ptr<Booster>> boosters;
    std::vector<std::unique_ptr<AspectBooster>> aspectBoosters;
    std::unique_ptr<::BoosterManager> boosterManager;
    std::unique_ptr<::LivingLife> livingLife;
    std::unique_ptr<Vesk::World> world;
    std::unique_ptr<::Universe> universe;
};

}  // namespace TestSupport
