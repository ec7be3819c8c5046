/*
 * Supplies the global texts and the rating prompt from a loaded asset, or from built-in values
 * when there is none. Instance is the way in; the cached reference and the flag for the
 * missing-asset error are its only shared state. Rating marks are kept apart from the asset, as
 * one preference per level.
 */
#include "economy/world/GlobalConfig.h"

#include "economy/settings/Settings.h"
#include "economy/world/Global.h"
#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "services/bridge/Utils.h"

namespace {

// Reading and writing share this key, so they cannot drift apart: level 10 gives _has_rated_10.
std::string RatedKey(std::int32_t level) { return Engine::Format("_has_rated_{0}", level); }

// The stand-in when the content has no "GlobalConfig": made once and kept for the whole process
// (never destroyed, so that no engine object outlives the engine at exit).
GlobalConfig* DefaultConfig() {
    static GlobalConfig* const fallback = new GlobalConfig();
    return fallback;
}

}  // namespace

ENGINE_REFLECT(GlobalConfig) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(TapticRate);
    ENGINE_SERIALIZE_FIELD(noAdsTitle);
    ENGINE_SERIALIZE_FIELD(noAdsMessage);
    ENGINE_SERIALIZE_FIELD(shareMessage);
    ENGINE_SERIALIZE_FIELD(shareTradeMark);
    ENGINE_SERIALIZE_FIELD(notEnoughDiamond);
    ENGINE_SERIALIZE_FIELD(rateLevels);
    ENGINE_SERIALIZE_FIELD(rateTitle);
    ENGINE_SERIALIZE_FIELD(rateMessage);
    ENGINE_SERIALIZE_FIELD(rateButtonOk);
    ENGINE_SERIALIZE_FIELD(rateButtonLater);
    // Exposes the formatted text by name, next to the raw shareMessage field registered above.
    ENGINE_PROPERTY(ShareMessage);
    reflect.Factory();
}

GlobalConfig::GlobalConfig() = default;

GlobalConfig* GlobalConfig::Instance() {
    // The fallback is never stored in the reference, so while the asset is missing each call tries
    // to load it again, and an asset found later takes over.
    if (!instance) instance = Engine::Resources::Load<GlobalConfig>(PATH);
    if (GlobalConfig* loaded = instance.Get()) return loaded;
    if (!missingReported) {
        missingReported = true;
        Logger::Error("GlobalConfig", "No asset \"{0}\" in the resources folder: built-in values", PATH);
    }
    return DefaultConfig();
}

// Clearing the flag together with the reference lets a missing asset be reported again after a
// reset.
const Engine::StaticState GlobalConfig::staticState{"GlobalConfig", [] {
    instance = Engine::Ref<GlobalConfig>();
    missingReported = false;
}};

// The link appears only where the authored text contains {0}.
std::string GlobalConfig::ShareMessage() const { return Engine::Format(shareMessage, Global::AppStoreLink()); }

bool GlobalConfig::HasRated(std::int32_t level) { return Vesk::Settings::PrefsGetBool(RatedKey(level), false); }

void GlobalConfig::SetRated(std::int32_t level, bool rated) { Vesk::Settings::PrefsSetBool(RatedKey(level), rated); }

bool GlobalConfig::ShouldShowRate(std::int32_t level) const { return !HasRated(level); }

void GlobalConfig::CheckShowRate(std::int32_t level) const {
    if (ShouldShowRate(level)) ShowRatePopup(level);
}

void GlobalConfig::ShowRatePopup(std::int32_t level) const {
    // Showing the prompt marks nothing as rated. Until SetRated stores true for this level,
    // CheckShowRate opens it again.
    Logger::Log<GlobalConfig>("Show Rate {0}", level);
    Vesk::Utils::ShowRatePopupAndStore(rateTitle, rateMessage, rateButtonOk, rateButtonLater);
}
