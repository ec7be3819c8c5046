#pragma once
// MiscController: the scene singleton that asks for a rating once a chosen generator reaches a
// chosen level.
//
// - Selectors(): forceFemaleSelectors when Configuration::IsForceFemale(), else selectors.
// - Once before its first frame (Start), for each selector: one that names a generator listens
//   to that generator's OnUpgraded (removed first, so it is held once); one that names only an
//   aspect makes every change of that aspect's unlocked flag call ShowRating(). The same
//   subscriptions are removed when it is destroyed.
// - RateGenerator_OnUpgraded(u): nothing once the integer preference "generator_rate" exists.
//   Otherwise, for each selector whose generator is u and whose level is at least
//   rateGeneratorLevel: ShowRating(), then "generator_rate" = 0 (its presence spends the trigger
//   for good).
// - ShowRating(): when the global configuration has no rating for level 0 yet, the popup
//   controller shows the rating popup animated, without data, dismissing and pausing the current
//   one. The aspect subscriptions do not look at "generator_rate".
// Main thread only.
#include <cstdint>
#include <vector>

#include "foundation/scene/SingletonMono.h"
#include "platform/core/Ref.h"
#include "presentation/world/GeneratorSelector.h"

class Aspect;
class Generator;
namespace Vesk {
class Upgradable;
}

class MiscController : public Tolvane::SingletonMono<MiscController> {
public:
    struct RateSelector {
        GeneratorSelector generatorSelector;
        std::int32_t rateGeneratorLevel = 0;
    };

    static constexpr const char* GENERATOR_RATE = "generator_rate";

    MiscController() = default;
    MiscController(const MiscController& other)
        : SingletonMono(other), selectors(other.selectors), forceFemaleSelectors(other.forceFemaleSelectors) {}

    std::vector<RateSelector> selectors;
    std::vector<RateSelector> forceFemaleSelectors;

    const std::vector<RateSelector>& Selectors() const;
    void RateGenerator_OnUpgraded(Vesk::Upgradable& u);
    static void ShowRating();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Subscribe(bool subscribe);

    // What Start subscribed to, so that the removal reaches the same objects after a world change.
    std::vector<Engine::Ref<Generator>> generators;
    std::vector<Engine::Ref<Aspect>> aspects;
};
