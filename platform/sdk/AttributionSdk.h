#pragma once
// Engine::Sdk::AttributionSdk: the attribution service's SDK of this platform; each call is
// written by AnalyticsSink as sdk "appsflyer".
//
// - SetCustomerUserId(id): kind "customer_user_id", name = the id; CustomerUserId() reads it.
// - SendEvent(name, values): kind "event" with the string map in the order given (an empty map is
//   an empty object).
// - Conversion data: SetConversionListener installs the four callbacks the device SDK calls
//   (conversion data success and failure, app-open attribution and its failure); Start() starts
//   the SDK (kind "start"; the publisher stand-in calls it). Once the SDK has started and a
//   listener is set, whichever comes last, the listener gets one conversion-data success with
//   ConversionPayload(); nothing else is ever reported here (no install is attributed). The
//   callback runs on the thread of that call, without any lock held.
// The engine's reset forgets the id, the listener and the start. Thread-safe.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/GlobalState.h"

namespace Engine::Sdk {

struct AttributionListener {
    std::function<void(const std::string&)> onConversionDataSuccess;
    std::function<void(const std::string&)> onConversionDataFail;
    std::function<void(const std::string&)> onAppOpenAttribution;
    std::function<void(const std::string&)> onAppOpenAttributionFailure;
};

class AttributionSdk {
public:
    AttributionSdk() = delete;
    static constexpr std::string_view SinkName = "appsflyer";
    // An organic install: what a device without any campaign is told.
    static constexpr std::string_view ConversionPayload = R"({"af_status":"Organic","is_first_launch":true})";

    static void SetCustomerUserId(std::string_view id);
    static std::string CustomerUserId();
    static void SendEvent(std::string_view name, const std::vector<std::pair<std::string, std::string>>& values);

    static void SetConversionListener(AttributionListener listener);
    static void Start();
    static bool Started();

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;
};

}  // namespace Engine::Sdk
