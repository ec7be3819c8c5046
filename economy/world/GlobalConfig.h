#pragma once
// GlobalConfig: the data asset of the game's global texts (the no-advert alert, the share message)
// and of the rating prompt, with the preferences that remember whether the player rated.
//
// Contract:
// - Instance() loads the asset named PATH ("GlobalConfig") from the resources folder on first use
//   and keeps it (loading again once the resources registry has let it go); when the content is
//   missing, an error is logged once and a default asset (the constructor's values) stands in,
//   so that callers never meet a null configuration.
// - HasRated(level) / SetRated(level, rated): the boolean preference "_has_rated_{level}" through
//   the Settings facade (default false). ShouldShowRate(level) is !HasRated(level).
// - ShowRatePopup(level) logs "Show Rate {level}" and opens the app's store page through the
//   native utilities with the four rating texts; CheckShowRate(level) does so only while the
//   level is not rated yet.
// - ShareMessage() is shareMessage composite-formatted with the app's store link as {0}.
// sinEase, shareTradeMark, notEnoughDiamond and rateLevels are authored values no code reads.
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/math/AnimationCurve.h"
#include "platform/runtime/GlobalState.h"

class GlobalConfig : public Engine::Asset {
public:
    static constexpr const char* PATH = "GlobalConfig";

    GlobalConfig();

    static GlobalConfig* Instance();

    double TapticRate = 0.5;
    Engine::AnimationCurve sinEase;
    std::string noAdsTitle = "Whoops!";
    std::string noAdsMessage = "There is no ads available right now.\nPlease try again in a few seconds.";
    std::string shareMessage = "SHARE PLZ!";
    std::string shareTradeMark = "Brevix";
    std::string notEnoughDiamond = "Not enough diamond";
    std::vector<std::int32_t> rateLevels{3, 10, 30};
    std::string rateTitle = "Enjoy The Game?";
    std::string rateMessage = "Please take a moment to rate it on the Play Store";
    std::string rateButtonOk = "OK";
    std::string rateButtonLater = "Later";

    std::string ShareMessage() const;

    static bool HasRated(std::int32_t level);
    static void SetRated(std::int32_t level, bool rated);
    bool ShouldShowRate(std::int32_t level) const;
    void CheckShowRate(std::int32_t level) const;
    void ShowRatePopup(std::int32_t level) const;

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

private:
    static inline Engine::Ref<GlobalConfig> instance;
    static inline bool missingReported = false;
};
