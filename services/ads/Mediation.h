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
// Main thread only.
#include <cstdint>

#include "platform/runtime/Event.h"

class Mediation {
public:
    Mediation() = delete;

    enum class AdType : std::int32_t { Banner = 0, Interstitial = 1, Rewarded = 2 };

    static inline Engine::Event<AdType> AdShown;
    static inline Engine::Event<AdType> AdDismissed;
};
