/*
 * Turns the shared analytics calls into calls on four SDKs, each with its own parameter form. Two
 * clients wait on the executor until their SDK reports itself set up and complete later; the other
 * two run the completion inside Initialize. LogEvent repacks an optional value and an optional map
 * for the SDK and does not test Ready itself, so that is left to the caller. Attribution results
 * travel the other way, from SDK callbacks through a scene object to the log.
 */
#include "services/analytics/AnalyticsClients.h"

#include <stdexcept>
#include <utility>

#include "foundation/logging/Logger.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Format.h"
#include "platform/sdk/AnalyticsPlatformSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/sdk/SocialSdk.h"
#include "services/analytics/User.h"
#include "services/executors/Executor.h"

namespace {

constexpr std::string_view kListenerTag = "AppsflyerListener";

// Throws at the start of Initialize when there is no executor, so a caller gets an error naming
// the client instead of a completion that never comes. The reference is borrowed, not owned.
Executor& RequireExecutor(const std::string& client) {
    Executor* executor = Executor::Instance();
    if (!executor) throw std::logic_error(client + " waits for its SDK on the executor, and there is none");
    return *executor;
}

}  // namespace

void AppsflyerListener::onConversionDataSuccess(const std::string& conversionData) {
    Logger::Log(kListenerTag, "onConversionDataSuccess: {0}", conversionData);
}
void AppsflyerListener::onConversionDataFail(const std::string& error) {
    Logger::Log(kListenerTag, "onConversionDataFail: {0}", error);
}
void AppsflyerListener::onAppOpenAttribution(const std::string& attributionData) {
    Logger::Log(kListenerTag, "onAppOpenAttribution: {0}", attributionData);
}
void AppsflyerListener::onAppOpenAttributionFailure(const std::string& error) {
    Logger::Log(kListenerTag, "onAppOpenAttributionFailure: {0}", error);
}

namespace Vesk {

// Social network.

bool FacebookAnalytics::Ready() const { return Engine::Sdk::SocialSdk::IsInitialized(); }

void FacebookAnalytics::Initialize(OnComplete onComplete) {
    // The completion holds a bare this and its own copy of onComplete, so the client has to
    // outlive the wait, while the caller's callback object need not.
    RequireExecutor(Name()).WaitUntil([] { return Engine::Sdk::SocialSdk::IsInitialized(); },
                                      [this, onComplete] {
                                          if (onComplete) onComplete(this);
                                      });
}

void FacebookAnalytics::LogEvent(const std::string& name, std::optional<float> value, Analytics::Data* data) {
    // The optional keeps "no map" apart from "empty map": a null pointer sends no parameter list,
    // an empty map sends a list with no entries.
    std::optional<Engine::Sdk::AnalyticsParams> parameters;
    if (data) {
        parameters.emplace();
        for (const auto& [key, text] : *data) parameters->emplace_back(key, text);
    }
    Engine::Sdk::SocialSdk::LogAppEvent(name, value, std::move(parameters));
}

// Game analytics.

void GAAnalytics::Initialize(OnComplete onComplete) {
    // Nothing is awaited, so the callback runs before Initialize returns and the caller's state
    // must already be prepared for it.
    if (onComplete) onComplete(this);
}

void GAAnalytics::LogEvent(const std::string& name, std::optional<float> value, Analytics::Data*) {
    Engine::Sdk::GameAnalyticsSdk::NewDesignEvent(name, value);
}

void GAAnalytics::LogProgress(Analytics::ProgressStatus status, const Analytics::IProgress& progress,
                              std::optional<std::int32_t> score) {
    using Engine::Sdk::GAProgressionStatus;
    // Starting from Undefined means None, or a number outside the enum, still sends a progression
    // event, only with that status.
    GAProgressionStatus sdkStatus = GAProgressionStatus::Undefined;
    switch (status) {
        case Analytics::ProgressStatus::Start: sdkStatus = GAProgressionStatus::Start; break;
        case Analytics::ProgressStatus::Fail: sdkStatus = GAProgressionStatus::Fail; break;
        case Analytics::ProgressStatus::Complete: sdkStatus = GAProgressionStatus::Complete; break;
        case Analytics::ProgressStatus::None: break;
    }
    // The three levels are kept as locals because string views over them are passed below and must
    // stay valid during the call.
    const std::optional<std::string> p1 = progress.Progress01();
    const std::optional<std::string> p2 = progress.Progress02();
    const std::optional<std::string> p3 = progress.Progress03();
    // The deepest level decides how many are sent; the shallower ones go as they are (empty text
    // for none), as the service's three-level call takes all three.
    if (p3) {
        // With levels "world1", none and "boss" this sends "world1", "" and "boss". The temporary
        // text from value_or lives until the end of the statement, so the view over it holds for
        // the whole call.
        Engine::Sdk::GameAnalyticsSdk::NewProgressionEvent(sdkStatus, p1.value_or(""), std::string_view(p2.value_or("")),
                                                           std::string_view(*p3), score);
    } else if (p2) {
        // The third level is left out with nullopt here, not sent as empty text; only levels above
        // the deepest one are filled with "".
        Engine::Sdk::GameAnalyticsSdk::NewProgressionEvent(sdkStatus, p1.value_or(""), std::string_view(*p2),
                                                           std::nullopt, score);
    } else if (p1) {
        Engine::Sdk::GameAnalyticsSdk::NewProgressionEvent(sdkStatus, *p1, std::nullopt, std::nullopt, score);
    }
}

void GAAnalytics::LogEarnCurrency(const std::string& currency, std::int32_t amount, const std::string& type,
                                  const std::string& id) {
    // The float carries whole amounts exactly up to 16777216; beyond that neighbouring integers
    // can share one value.
    Engine::Sdk::GameAnalyticsSdk::NewResourceEvent(Engine::Sdk::GAResourceFlow::Source, currency,
                                                    static_cast<float>(amount), type, id);
}

void GAAnalytics::LogSpendCurrency(const std::string& currency, std::int32_t amount, const std::string& type,
                                   const std::string& id) {
    // The direction lies in the flow alone and the amount keeps its sign: spending 50 passes 50.0,
    // not -50.0.
    Engine::Sdk::GameAnalyticsSdk::NewResourceEvent(Engine::Sdk::GAResourceFlow::Sink, currency,
                                                    static_cast<float>(amount), type, id);
}

// Attribution.

void AppsflyerAnalytics::Initialize(OnComplete onComplete) {
    // Creates the user if this is the first use of it, and sets the id before the listener is
    // registered and before onComplete lets the caller go on.
    Engine::Sdk::AttributionSdk::SetCustomerUserId(User::Current().ID());
    Engine::SceneObject* holder = Engine::SceneObject::Create("AppsflyerListener");
    // Keeps the holder through scene loads; otherwise the listener would go with its scene and
    // later callbacks would reach nothing.
    Engine::Object::DontDestroyOnLoad(holder);
    NativeListener = Engine::Ref<AppsflyerListener>(holder->AddComponent<AppsflyerListener>());

    // The SDK's callbacks address the listener object; one destroyed meanwhile hears nothing.
    auto forward = [listener = NativeListener](void (AppsflyerListener::*method)(const std::string&)) {
        // Captures the reference and the method pointer by value, so each callback stays usable
        // after Initialize has returned and forward is gone.
        return [listener, method](const std::string& payload) {
            // The listener is looked up at each callback, not once at registration, so its
            // destruction in between is noticed.
            if (AppsflyerListener* target = listener.Get()) (target->*method)(payload);
        };
    };
    Engine::Sdk::AttributionListener callbacks;
    callbacks.onConversionDataSuccess = forward(&AppsflyerListener::onConversionDataSuccess);
    callbacks.onConversionDataFail = forward(&AppsflyerListener::onConversionDataFail);
    callbacks.onAppOpenAttribution = forward(&AppsflyerListener::onAppOpenAttribution);
    callbacks.onAppOpenAttributionFailure = forward(&AppsflyerListener::onAppOpenAttributionFailure);
    // All four callbacks are filled in before the hand-over, since the struct is moved from here
    // and must not be used afterwards.
    Engine::Sdk::AttributionSdk::SetConversionListener(std::move(callbacks));

    if (onComplete) onComplete(this);
}

void AppsflyerAnalytics::LogEvent(const std::string& name, std::optional<float> value, Analytics::Data* data) {
    Analytics::Data local;
    // Declared outside the if so that data may point at it until the entries have been copied
    // below.
    if (value) {
        if (!data) data = &local;
        (*data)["value"] = Engine::Format("{0}", *value);
    }
    std::vector<std::pair<std::string, std::string>> values;
    if (data) {
        for (const auto& [key, text] : *data) values.emplace_back(key, text);
    }
    Engine::Sdk::AttributionSdk::SendEvent(name, values);
}

// Analytics platform.

void FirebaseAnalytics::Initialize(OnComplete onComplete) {
    // Cleared before the wait, so a repeated Initialize makes the client report not ready until
    // the new wait ends.
    ready = false;
    RequireExecutor(Name()).WaitUntil([] { return Engine::Sdk::AnalyticsPlatformSdk::InitializedByPublisher(); },
                                      [this, onComplete] {
                                          // Set before the callback, so that code run by
                                          // onComplete already sees Ready() return true.
                                          ready = true;
                                          if (onComplete) onComplete(this);
                                      });
}

// Works byte by byte on ASCII only, whatever the locale: "Level Up 2" becomes "level_up_2", while
// digits, hyphens and non-ASCII bytes stay as they are. The length never changes.
std::string FirebaseAnalytics::Firebasify(const std::string& name) {
    std::string result = name;
    for (char& c : result) {
        if (c == ' ') {
            c = '_';
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

void FirebaseAnalytics::LogEvent(const std::string& name, std::optional<float> value, Analytics::Data* data) {
    const std::string eventName = Firebasify(name);
    // A null map and an empty one are treated alike here, unlike in the social network client.
    if (!value && (!data || data->Empty())) {
        Engine::Sdk::AnalyticsPlatformSdk::LogEvent(eventName);
        return;
    }
    std::vector<Engine::Sdk::AnalyticsPlatformSdk::Parameter> parameters;
    if (value) {
        parameters.emplace_back(std::string(Engine::Sdk::AnalyticsPlatformSdk::ParameterValue),
                                static_cast<double>(*value));
    }
    if (data) {
        // Only the event name goes through Firebasify; the map's keys are sent exactly as the
        // caller wrote them.
        for (const auto& [key, text] : *data) parameters.emplace_back(key, text);
    }
    Engine::Sdk::AnalyticsPlatformSdk::LogEvent(eventName, std::move(parameters));
}

}  // namespace Vesk

namespace Vesk {

// The price goes as a number beside its currency code, and the item count is fixed at one. The
// explicit std::string and std::int64_t settle which type each parameter holds instead of leaving
// it to a conversion from a literal.
void FacebookAnalytics::LogPurchased(const Engine::Sdk::StoreProduct& product) {
    Engine::Sdk::AnalyticsParams parameters;
    parameters.emplace_back("fb_content_id", product.storeSpecificId);
    parameters.emplace_back("fb_content_type", std::string("product"));
    parameters.emplace_back("fb_num_items", std::int64_t{1});
    Engine::Sdk::SocialSdk::LogPurchase(product.metadata.localizedPrice, product.metadata.isoCurrencyCode,
                                        std::move(parameters));
}

void AppsflyerAnalytics::LogPurchased(const Engine::Sdk::StoreProduct& product) {
    std::string revenue = Engine::Format("{0}", product.metadata.localizedPrice);
    // The revenue is sent as text, so a decimal comma from formatting is turned into a point:
    // "4,99" goes out as "4.99".
    for (char& c : revenue) {
        if (c == ',') c = '.';
    }
    // Every value in this event is text, the quantity included, because SendEvent takes pairs of
    // strings.
    Engine::Sdk::AttributionSdk::SendEvent("af_purchase", {{"af_currency", product.metadata.isoCurrencyCode},
                                                           {"af_revenue", revenue},
                                                           {"af_quantity", "1"},
                                                           {"af_content_id", product.storeSpecificId},
                                                           {"af_content_type", "category_a"}});
}

}  // namespace Vesk
