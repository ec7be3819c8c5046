/*
 * Turns typed game-analytics calls into AnalyticsSink records: enums become names, progression
 * levels one joined name, and numbers an optional double. Only the custom dimension and the build
 * list are remembered, both behind one mutex that is released before the sink is called. The other
 * events go straight through without touching that state.
 */
#include "platform/sdk/GameAnalyticsSdk.h"

#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/sdk/AnalyticsSink.h"

namespace Engine::Sdk {

namespace {
std::mutex mutex;
std::string dimension01;
std::vector<std::string> builds;
}  // namespace

std::string_view GameAnalyticsSdk::StatusName(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Start: return "Start";
        case GAProgressionStatus::Complete: return "Complete";
        case GAProgressionStatus::Fail: return "Fail";
        // Leaves the switch for the shared return below, which also answers a value outside the
        // enumeration.
        case GAProgressionStatus::Undefined: break;
    }
    return "Undefined";
}

std::string_view GameAnalyticsSdk::FlowName(GAResourceFlow flow) {
    switch (flow) {
        case GAResourceFlow::Source: return "Source";
        case GAResourceFlow::Sink: return "Sink";
        case GAResourceFlow::Undefined: break;
    }
    return "Undefined";
}

void GameAnalyticsSdk::NewDesignEvent(std::string_view eventId, std::optional<float> value) {
    std::optional<double> recorded;
    // Widening a float keeps its exact value, so 0.1f is recorded as about 0.1000000015, not 0.1.
    // An absent value stays absent and does not become 0.
    if (value) recorded = *value;
    AnalyticsSink::Record(SinkName, "design", eventId, recorded);
}

void GameAnalyticsSdk::NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                           std::optional<std::string_view> progression02,
                                           std::optional<std::string_view> progression03,
                                           std::optional<std::int32_t> score) {
    // Tested before anything is built, so a refused call leaves no record.
    if (progression03 && !progression02) throw std::invalid_argument("progression 03 without progression 02");
    std::string name(progression01);
    // Levels "world", "3" and "boss" give "world:3:boss"; with only the first two the name is
    // "world:3". A level that is given but empty still adds its colon.
    if (progression02) name += ":" + std::string(*progression02);
    if (progression03) name += ":" + std::string(*progression03);
    std::optional<double> value;
    // A double holds each 32-bit integer exactly, so no score is rounded.
    if (score) value = *score;
    AnalyticsSink::Record(SinkName, "progression", name, value,
                          AnalyticsParams{{"status", std::string(StatusName(status))}});
}

void GameAnalyticsSdk::NewResourceEvent(GAResourceFlow flow, std::string_view currency, float amount,
                                        std::string_view itemType, std::string_view itemId) {
    AnalyticsSink::Record(SinkName, "resource", currency, amount,
                          AnalyticsParams{{"flow", std::string(FlowName(flow))},
                                          {"itemType", std::string(itemType)},
                                          {"itemId", std::string(itemId)}});
}

void GameAnalyticsSdk::SetCustomDimension01(std::string_view dimension) {
    {
        std::lock_guard lock(mutex);
        dimension01 = std::string(dimension);
    }
    AnalyticsSink::Record(SinkName, "dimension01", dimension);
}

std::string GameAnalyticsSdk::CustomDimension01() {
    std::lock_guard lock(mutex);
    return dimension01;
}

void GameAnalyticsSdk::SetBuildVersions(std::vector<std::string> list) {
    std::string joined;
    // The separator is left out while nothing has been joined yet: "1.0" and "1.1" give "1.0,
    // 1.1", and an empty list gives an empty name. This must run before the list is moved into the
    // state below.
    for (const std::string& build : list) joined += (joined.empty() ? "" : ", ") + build;
    {
        std::lock_guard lock(mutex);
        builds = std::move(list);
    }
    AnalyticsSink::Record(SinkName, "builds", joined);
}

std::vector<std::string> GameAnalyticsSdk::BuildVersions() {
    std::lock_guard lock(mutex);
    return builds;
}

// The reset takes the same lock as the accessors and clears both values without writing a record.
const Engine::StaticState GameAnalyticsSdk::staticState{"GameAnalyticsSdk", [] {
    std::lock_guard lock(mutex);
    dimension01.clear();
    builds.clear();
}, Engine::StaticState::Owner::Engine};

}  // namespace Engine::Sdk
