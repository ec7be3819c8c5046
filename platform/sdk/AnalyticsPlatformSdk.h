#pragma once
// Engine::Sdk::AnalyticsPlatformSdk: the app analytics platform's SDK of this platform; each call
// is written by AnalyticsSink as sdk "firebase".
//
// - LogEvent(name): kind "event", no parameters (null).
// - LogEvent(name, parameters): kind "event" with the typed parameters in the order given (texts,
//   64-bit integers, doubles); the standard value parameter is named ParameterValue ("value").
// - InitializedByPublisher(): whether the publisher's SDK has finished setting the platform up;
//   the publisher stand-in sets it (SetInitializedByPublisher), tests set it directly.
// The engine's reset clears the flag. Thread-safe.
#include <string_view>

#include "platform/runtime/GlobalState.h"
#include "platform/sdk/AnalyticsSink.h"

namespace Engine::Sdk {

class AnalyticsPlatformSdk {
public:
    AnalyticsPlatformSdk() = delete;
    static constexpr std::string_view SinkName = "firebase";
    static constexpr std::string_view ParameterValue = "value";

    using Parameter = std::pair<std::string, AnalyticsValue>;

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::vector<Parameter> parameters);

    static bool InitializedByPublisher();
    static void SetInitializedByPublisher(bool initialized);

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;
};

}  // namespace Engine::Sdk
