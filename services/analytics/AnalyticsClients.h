#pragma once
// The four registered analytics clients, each over one SDK stand-in of platform/sdk. None of them
// starts an SDK: the publisher's SDK does.
//
// Vesk::FacebookAnalytics ("FacebookAnalytics"): ready while the social network's SDK reports
//   itself initialised; Initialize waits for that on the executor (checked at once, then every
//   frame) and reports. Events go as app events with the name unchanged, the value to sum and a
//   copy of the map (none without one).
// Vesk::GAAnalytics ("GAAnalytics"): always ready, reports at once. Events become design events
//   (the name as id, the value when given; the map is not sent). Progressions map Start, Fail and
//   Complete to the SDK's statuses (anything else undefined) and send the deepest present path of
//   up to three levels (nothing without Progress01), with the score. Earn and spend are resource
//   events of flow source and sink.
// Vesk::AppsflyerAnalytics ("AppsflyerAnalytics"): always ready. Initialize sets the SDK's
//   customer user id to User::Current().ID(), makes the kept scene object "AppsflyerListener"
//   with an AppsflyerListener (NativeListener), which the SDK's conversion callbacks reach, and
//   reports. Events: a value is put into the caller's map as "value" (a new map without one),
//   and the name is sent with the map (empty without one).
// Vesk::FirebaseAnalytics ("FirebaseAnalytics"): the device build's path: Initialize sets ready
//   false, waits on the executor until the publisher reports the analytics platform set up, then
//   sets ready and reports. Events are renamed by Firebasify (blanks to "_", lower case); without
//   value and map (or with an empty one) the bare name is sent, else first the standard "value"
//   parameter (a double) when a value is given, then one text parameter per map entry in order.
//
// AppsflyerListener logs each conversion callback's payload: "onConversionDataSuccess: {0}",
// "onConversionDataFail: {0}", "onAppOpenAttribution: {0}", "onAppOpenAttributionFailure: {0}".
// Main thread only; Initialize of the waiting clients needs Executor::Instance().
#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "services/analytics/AbstractAnalytics.h"

class AppsflyerListener : public Engine::Behaviour {
public:
    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);
};

namespace Vesk {

class FacebookAnalytics : public AbstractAnalytics {
public:
    bool Ready() const override;
    std::string Name() const override { return "FacebookAnalytics"; }
    void Initialize(OnComplete onComplete) override;
    void LogEvent(const std::string& name, std::optional<float> value, Analytics::Data* data) override;
    void LogPurchased(const Engine::Sdk::StoreProduct& product) override;
    using AbstractAnalytics::LogEvent;
    static bool IsFacebookable(const std::string&) { return true; }
};

class GAAnalytics : public AbstractAnalytics {
public:
    bool Ready() const override { return true; }
    std::string Name() const override { return "GAAnalytics"; }
    void Initialize(OnComplete onComplete) override;
    void LogEvent(const std::string& name, std::optional<float> value, Analytics::Data* data) override;
    using AbstractAnalytics::LogEvent;
    void LogProgress(Analytics::ProgressStatus status, const Analytics::IProgress& progress,
                     std::optional<std::int32_t> score) override;
    void LogEarnCurrency(const std::string& currency, std::int32_t amount, const std::string& type,
                         const std::string& id) override;
    void LogSpendCurrency(const std::string& currency, std::int32_t amount, const std::string& type,
                          const std::string& id) override;
};

class AppsflyerAnalytics : public AbstractAnalytics {
public:
    bool Ready() const override { return true; }
    std::string Name() const override { return "AppsflyerAnalytics"; }
    void Initialize(OnComplete onComplete) override;
    void LogEvent(const std::string& name, std::optional<float> value, Analytics::Data* data) override;
    void LogPurchased(const Engine::Sdk::StoreProduct& product) override;
    using AbstractAnalytics::LogEvent;

    Engine::Ref<AppsflyerListener> NativeListener;
};

class FirebaseAnalytics : public AbstractAnalytics {
public:
    bool Ready() const override { return ready; }
    std::string Name() const override { return "FirebaseAnalytics"; }
    void Initialize(OnComplete onComplete) override;
    void LogEvent(const std::string& name, std::optional<float> value, Analytics::Data* data) override;
    using AbstractAnalytics::LogEvent;
    static std::string Firebasify(const std::string& name);

private:
    bool ready = false;
};

}  // namespace Vesk
