/*
 * Keeps a customer id, a conversion listener and the start and delivery flags in one mutex-guarded
 * state, and passes ids, events and the start on to AnalyticsSink. Start and SetConversionListener
 * may come in either order, as each changes the state and then asks DeliverConversionIfDue whether
 * both have happened. The sink and the callback are called after the lock is released, so a
 * callback may call this class again.
 */
#include "platform/sdk/AttributionSdk.h"

#include <mutex>
#include <optional>

#include "platform/sdk/AnalyticsSink.h"

namespace Engine::Sdk {

namespace {

struct AttributionState {
    std::mutex mutex;
    std::string customerUserId;
    std::optional<AttributionListener> listener;
    bool started = false;
    bool conversionSent = false;
};

AttributionState& State() {
    // Allocated once and never freed, so a call made while other statics are being destroyed still
    // finds a live mutex.
    static AttributionState* state = new AttributionState();
    return *state;
}

// Sends the one success callback when its moment has come; called after each change.
void DeliverConversionIfDue() {
    std::function<void(const std::string&)> callback;
    {
        AttributionState& s = State();
        std::lock_guard lock(s.mutex);
        if (!s.started || !s.listener || s.conversionSent) return;
        // Set under the same lock as the test above, so of two threads arriving together only one
        // goes on to the callback. A listener without a success callback uses up the delivery as
        // well.
        s.conversionSent = true;
        callback = s.listener->onConversionDataSuccess;
    }
    if (callback) callback(std::string(AttributionSdk::ConversionPayload));
}

}  // namespace

void AttributionSdk::SetCustomerUserId(std::string_view id) {
    {
        AttributionState& s = State();
        std::lock_guard lock(s.mutex);
        s.customerUserId = std::string(id);
    }
    AnalyticsSink::Record(SinkName, "customer_user_id", id);
}

std::string AttributionSdk::CustomerUserId() {
    AttributionState& s = State();
    std::lock_guard lock(s.mutex);
    return s.customerUserId;
}

void AttributionSdk::SendEvent(std::string_view name, const std::vector<std::pair<std::string, std::string>>& values) {
    AnalyticsParams params;
    params.reserve(values.size());
    for (const auto& [key, text] : values) params.emplace_back(key, text);
    AnalyticsSink::Record(SinkName, "event", name, std::nullopt, std::move(params));
}

void AttributionSdk::SetConversionListener(AttributionListener listener) {
    {
        AttributionState& s = State();
        std::lock_guard lock(s.mutex);
        s.listener = std::move(listener);
    }
    DeliverConversionIfDue();
}

void AttributionSdk::Start() {
    {
        AttributionState& s = State();
        std::lock_guard lock(s.mutex);
        // A repeated start leaves before the sink is reached, so one "start" is recorded until the
        // reset.
        if (s.started) return;
        s.started = true;
    }
    AnalyticsSink::Record(SinkName, "start", "");
    DeliverConversionIfDue();
}

bool AttributionSdk::Started() {
    AttributionState& s = State();
    std::lock_guard lock(s.mutex);
    return s.started;
}

const Engine::StaticState AttributionSdk::staticState{"AttributionSdk", [] {
    AttributionState& s = State();
    std::lock_guard lock(s.mutex);
    s.customerUserId.clear();
    s.listener.reset();
    s.started = false;
    s.conversionSent = false;
}, Engine::StaticState::Owner::Engine};

}  // namespace Engine::Sdk
