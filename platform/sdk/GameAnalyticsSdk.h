#pragma once
// Engine::Sdk::GameAnalyticsSdk: the game-analytics service's SDK of this platform; each call is
// written by AnalyticsSink as sdk "gameanalytics".
//
// - NewDesignEvent(eventId, value): kind "design", the value when given, no parameters.
// - NewProgressionEvent(status, progression01, progression02, progression03, score): kind
//   "progression", name = the levels joined by ":" (one to three: a later level without the
//   earlier ones is refused with std::invalid_argument, as the device SDK rejects it), params
//   {"status": "Start" | "Complete" | "Fail" | "Undefined"}, value = the score when given.
// - NewResourceEvent(flow, currency, amount, itemType, itemId): kind "resource", name = the
//   currency, value = the amount, params {"flow": "Source" | "Sink" | "Undefined", "itemType",
//   "itemId"}.
// - SetCustomDimension01(text): kind "dimension01", name = the text; CustomDimension01() reads it.
// - SetBuildVersions(list) / BuildVersions(): the build names the SDK's settings list, one per
//   platform (recorded as kind "builds" with the list joined by ", ").
// The engine's reset clears the dimension and the build list. Thread-safe.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/GlobalState.h"

namespace Engine::Sdk {

enum class GAProgressionStatus { Undefined, Start, Complete, Fail };
enum class GAResourceFlow { Undefined, Source, Sink };

class GameAnalyticsSdk {
public:
    GameAnalyticsSdk() = delete;
    static constexpr std::string_view SinkName = "gameanalytics";

    static void NewDesignEvent(std::string_view eventId, std::optional<float> value = std::nullopt);
    static void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                    std::optional<std::string_view> progression02 = std::nullopt,
                                    std::optional<std::string_view> progression03 = std::nullopt,
                                    std::optional<std::int32_t> score = std::nullopt);
    static void NewResourceEvent(GAResourceFlow flow, std::string_view currency, float amount,
                                 std::string_view itemType, std::string_view itemId);
    static void SetCustomDimension01(std::string_view dimension);
    static std::string CustomDimension01();
    static void SetBuildVersions(std::vector<std::string> builds);
    static std::vector<std::string> BuildVersions();

    static std::string_view StatusName(GAProgressionStatus status);
    static std::string_view FlowName(GAResourceFlow flow);

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;
};

}  // namespace Engine::Sdk
