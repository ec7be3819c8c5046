/*
 * Forwards events to AnalyticsSink under one fixed sink name, and holds an atomic flag that the
 * registry's clear sets back to false.
 */
#include "platform/sdk/AnalyticsPlatformSdk.h"

#include <atomic>
#include <utility>

namespace Engine::Sdk {

namespace {
std::atomic<bool> initializedByPublisher{false};
}

void AnalyticsPlatformSdk::LogEvent(std::string_view name) { AnalyticsSink::Record(SinkName, "event", name); }

// An empty vector still counts as parameters: it is written as an empty object, where the overload
// without them gives null.
void AnalyticsPlatformSdk::LogEvent(std::string_view name, std::vector<Parameter> parameters) {
    AnalyticsSink::Record(SinkName, "event", name, std::nullopt, AnalyticsParams(std::move(parameters)));
}

bool AnalyticsPlatformSdk::InitializedByPublisher() { return initializedByPublisher.load(); }
void AnalyticsPlatformSdk::SetInitializedByPublisher(bool value) { initializedByPublisher.store(value); }

const Engine::StaticState AnalyticsPlatformSdk::staticState{"AnalyticsPlatformSdk", [] {
    initializedByPublisher.store(false);
}, Engine::StaticState::Owner::Engine};

}  // namespace Engine::Sdk
