#pragma once
// Engine::Sdk::SocialSdk: the social network's app-events SDK of this platform. It sends nothing
// anywhere: each call is written by AnalyticsSink as sdk "facebook".
//
// - IsInitialized(): whether the SDK has been started; the publisher stand-in sets it
//   (SetInitialized), tests set it directly. Events are recorded whatever the state, as the
//   device SDK queues them.
// - LogAppEvent(name, valueToSum, parameters): kind "event", the value and the parameters (none
//   when not given) as passed.
// - LogPurchase(amount, currency, parameters): kind "purchase", name = the currency, value = the
//   amount.
// The engine's reset clears the initialised flag. Thread-safe.
#include <optional>
#include <string_view>

#include "platform/runtime/GlobalState.h"
#include "platform/sdk/AnalyticsSink.h"

namespace Engine::Sdk {

class SocialSdk {
public:
    SocialSdk() = delete;
    static constexpr std::string_view SinkName = "facebook";

    static bool IsInitialized();
    static void SetInitialized(bool initialized);

    static void LogAppEvent(std::string_view name, std::optional<float> valueToSum = std::nullopt,
                            std::optional<AnalyticsParams> parameters = std::nullopt);
    static void LogPurchase(double amount, std::string_view currency,
                            std::optional<AnalyticsParams> parameters = std::nullopt);

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;
};

}  // namespace Engine::Sdk
