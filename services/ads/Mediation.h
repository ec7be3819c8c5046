#pragma once
// Mediation: the static facade through which the game shows adverts. Present here: the kinds of
// advert and the two notices raised around every advert, for the economy's power-up hold.
//
// - AdShown(type) is raised when any advert starts showing, before the facade marks an advert
//   as showing; AdDismissed(type) when it went away, before the mark is cleared (handlers still
//   see an advert as showing). Raising either with no subscriber does nothing.
// - The facade raises AdDismissed of a rewarded video before it delivers that video's reward,
//   so a reward handler always runs after every dismissal handler.
// Subscribers that may be destroyed before the process ends remove themselves first.
// Interstitial pacing: SupportInterstitial (true at start) says whether interstitials are wanted;
// ActiveInterstitialStrategy is the one interval strategy, whose Interval starts at
// DefaultIntervalSeconds (90) until the game-mode configuration sets it.
// Main thread only.
#include <cstdint>

#include "platform/runtime/Event.h"

class Mediation {
public:
    Mediation() = delete;

    enum class AdType : std::int32_t { Banner = 0, Interstitial = 1, Rewarded = 2 };

    class InterstitialStrategyInterval {
    public:
        static constexpr double FirstDelaySeconds = 0.0;
        static constexpr double DefaultIntervalSeconds = 90.0;

        InterstitialStrategyInterval() : interval(DefaultIntervalSeconds) {}

        double Interval() const { return interval; }
        void SetInterval(double seconds) { interval = seconds; }

    private:
        double interval;
    };

    static inline Engine::Event<AdType> AdShown;
    static inline Engine::Event<AdType> AdDismissed;

    static bool SupportInterstitial() { return supportInterstitial; }
    static void SetSupportInterstitial(bool value) { supportInterstitial = value; }
    static InterstitialStrategyInterval& ActiveInterstitialStrategy() { return activeInterstitialStrategy; }

    // Restores the start values of the interstitial pacing, as a fresh process would have them.
    static void ResetInterstitialsForTests() {
        supportInterstitial = true;
        activeInterstitialStrategy.SetInterval(InterstitialStrategyInterval::DefaultIntervalSeconds);
    }

private:
    static inline bool supportInterstitial = true;
    static inline InterstitialStrategyInterval activeInterstitialStrategy;
};
