#pragma once
// Analytics clients that exist but are never registered by the facade: they report ready and do
// nothing else. They carry none of their services' keys, tokens or secrets: no code would read
// them, and keys do not belong in source.
// - Vesk::AdjustAnalytics ("AdjustAnalytics"): Initialize writes the error line "Adjust is not
//   enabled" and reports. DidSendFirstPurchaseEvent is true when the preference
//   "__adjust_did_send_pu_event__" exists; setting it (any value) stores 1 there and flushes.
// - Vesk::D2DAnalytics ("D2DAnalytics") and VjAnalytics ("VjAnalytics"): report at once; both
//   LogEvent forms, StartLevel, FinishLevel and FailLevel do nothing. DebugMode is false.
// - Vesk::Zephrane ("Zephrane"): reports at once; LogEvent and TrackEvent do nothing.
// - Vesk::TenjinAnalytics ("TenjinAnalytics"): reports at once; events, resume and consent
//   changes do nothing.
#include <string>
#include <string_view>

#include "services/analytics/AbstractAnalytics.h"

namespace Vesk {

class AdjustAnalytics : public AbstractAnalytics {
public:
    static constexpr std::string_view DidSendFirstPurchaseEventKey = "__adjust_did_send_pu_event__";

    bool Ready() const override { return true; }
    std::string Name() const override { return "AdjustAnalytics"; }
    void Initialize(OnComplete onComplete) override;
    void LogEvent(const std::string&, std::optional<float>, Analytics::Data*) override {}
    using AbstractAnalytics::LogEvent;

    static bool DidSendFirstPurchaseEvent();
    static void SetDidSendFirstPurchaseEvent(bool value);
};

class D2DAnalytics : public AbstractAnalytics {
public:
    static constexpr bool DebugMode = false;

    bool Ready() const override { return true; }
    std::string Name() const override { return "D2DAnalytics"; }
    void Initialize(OnComplete onComplete) override {
        if (onComplete) onComplete(this);
    }
    void LogEvent(const std::string&, std::optional<float>, Analytics::Data*) override {}
    void LogEvent(const std::string&, const std::string&) override {}
    void StartLevel(const std::string&) {}
    void FinishLevel(const std::string&) {}
    void FailLevel(const std::string&) {}
};

class Zephrane : public AbstractAnalytics {
public:
    bool Ready() const override { return true; }
    std::string Name() const override { return "Zephrane"; }
    void Initialize(OnComplete onComplete) override {
        if (onComplete) onComplete(this);
    }
    void LogEvent(const std::string&, std::optional<float>, Analytics::Data*) override {}
    using AbstractAnalytics::LogEvent;
    void TrackEvent(const std::string&, bool) {}
};

class TenjinAnalytics : public AbstractAnalytics {
public:
    bool Ready() const override { return true; }
    std::string Name() const override { return "TenjinAnalytics"; }
    void Initialize(OnComplete onComplete) override {
        if (onComplete) onComplete(this);
    }
    void LogEvent(const std::string&, std::optional<float>, Analytics::Data*) override {}
    using AbstractAnalytics::LogEvent;
    void OnApplicationResume() override {}
    void GrantGdpr() override {}
    void RevokeGdpr() override {}
};

}  // namespace Vesk

class VjAnalytics : public Vesk::AbstractAnalytics {
public:
    bool Ready() const override { return true; }
    std::string Name() const override { return "VjAnalytics"; }
    void Initialize(OnComplete onComplete) override {
        if (onComplete) onComplete(this);
    }
    void LogEvent(const std::string&, std::optional<float>, Analytics::Data*) override {}
    void LogEvent(const std::string&, const std::string&) override {}
    void StartLevel(const std::string&) {}
    void FinishLevel(const std::string&) {}
    void FailLevel(const std::string&) {}
};
