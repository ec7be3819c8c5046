/*
 * Answers the switcher's state query by asking Mediation afresh, caching nothing.
 */
#include "services/ads/VideoButton.h"

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(VideoButton) { reflect.Base<Switcher>(); }

bool VideoButton::State() { return Mediation::IsRewardedAvailable(); }
