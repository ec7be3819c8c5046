/*
 * Passes app events and purchases on to AnalyticsSink under one sink name, next to an atomic flag
 * that neither logging call reads.
 */
#include "platform/sdk/SocialSdk.h"

#include <atomic>
#include <utility>

namespace Engine::Sdk {

namespace {
std::atomic<bool> initialized{false};
}

bool SocialSdk::IsInitialized() { return initialized.load(); }
void SocialSdk::SetInitialized(bool value) { initialized.store(value); }

void SocialSdk::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                            std::optional<AnalyticsParams> parameters) {
    std::optional<double> value;
    // Widening to double shows the float's rounding: 0.1f is recorded as about 0.10000000149. An
    // absent value stays absent instead of becoming 0.
    if (valueToSum) value = *valueToSum;
    AnalyticsSink::Record(SinkName, "event", name, value, std::move(parameters));
}

void SocialSdk::LogPurchase(double amount, std::string_view currency, std::optional<AnalyticsParams> parameters) {
    AnalyticsSink::Record(SinkName, "purchase", currency, amount, std::move(parameters));
}

const Engine::StaticState SocialSdk::staticState{"SocialSdk", [] {
    initialized.store(false);
}, Engine::StaticState::Owner::Engine};

}  // namespace Engine::Sdk
