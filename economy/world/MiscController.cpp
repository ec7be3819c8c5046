/*
 * Asks for a rating when a watched generator is upgraded far enough or a watched aspect's unlocked
 * flag changes. Start resolves the active selector list into stored references and hooks their
 * events, and OnDestroy unhooks through those same references. Both kinds of event end in
 * ShowRating, which shows the popup only if the global configuration agrees.
 */
#include "economy/world/MiscController.h"

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/world/Configuration.h"
#include "economy/world/GlobalConfig.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"
#include "platform/storage/PlayerPrefs.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/RatingPopup.h"

ENGINE_REFLECT(MiscController::RateSelector) {
    ENGINE_SERIALIZE_FIELD(generatorSelector);
    ENGINE_SERIALIZE_FIELD(rateGeneratorLevel);
}

ENGINE_REFLECT(MiscController) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_SERIALIZE_FIELD(selectors);
    ENGINE_SERIALIZE_FIELD(forceFemaleSelectors);
}

namespace {
// The aspect subscriptions call the static ShowRating; one key names them all.
constexpr const char* kShowRatingKey = "MiscController.ShowRating";
}  // namespace

const std::vector<MiscController::RateSelector>& MiscController::Selectors() const {
    return Configuration::IsForceFemale() ? forceFemaleSelectors : selectors;
}

void MiscController::Start() { Subscribe(true); }

void MiscController::OnDestroy() { Subscribe(false); }

void MiscController::Subscribe(bool subscribe) {
    if (subscribe) {
        generators.clear();
        aspects.clear();
        for (const RateSelector& selector : Selectors()) {
            // A selector that resolves to a generator is not asked for an aspect, and one that
            // resolves to neither adds nothing.
            if (Generator* generator = selector.generatorSelector.Generator()) {
                generators.emplace_back(generator);
            } else if (Aspect* aspect = selector.generatorSelector.Aspect()) {
                aspects.emplace_back(aspect);
            }
        }
    }
    for (const auto& ref : generators) {
        Generator* generator = ref.Get();
        if (!generator) continue;
        // Removing before adding leaves one handler even when two selectors name the same
        // generator.
        generator->OnUpgraded.Remove<&MiscController::RateGenerator_OnUpgraded>(this);
        if (subscribe) generator->OnUpgraded.Add<&MiscController::RateGenerator_OnUpgraded>(this);
    }
    for (const auto& ref : aspects) {
        Aspect* aspect = ref.Get();
        if (!aspect) continue;
        aspect->IsUnlocked().OnValueChanged.Remove(this, kShowRatingKey);
        if (subscribe) aspect->IsUnlocked().OnValueChanged.Add(this, kShowRatingKey, [] { ShowRating(); });
    }
}

void MiscController::RateGenerator_OnUpgraded(Vesk::Upgradable& u) {
    if (Engine::PlayerPrefs::HasKey(GENERATOR_RATE)) return;
    for (const RateSelector& selector : Selectors()) {
        Generator* generator = selector.generatorSelector.Generator();
        // A null generator differs from &u, so the test stops before CurrentLevel is called on it.
        // With rateGeneratorLevel 25, level 24 is skipped and level 25 or higher passes.
        if (generator != &u || generator->CurrentLevel() < selector.rateGeneratorLevel) continue;
        ShowRating();
        // The check on entry tests only that the key exists, so the stored 0 carries no meaning
        // here.
        Engine::PlayerPrefs::SetInt(GENERATOR_RATE, 0);
    }
}

void MiscController::ShowRating() {
    GlobalConfig* config = GlobalConfig::Instance();
    if (!config || !config->ShouldShowRate(0)) return;
    if (PopupController* popups = PopupController::Instance()) {
        popups->Show<RatingPopup>(true, Engine::Any(), true, true);
    }
}
