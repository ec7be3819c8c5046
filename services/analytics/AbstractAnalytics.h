#pragma once
// Vesk::AbstractAnalytics: the contract of one analytics client, an adapter over one SDK, in the
// facade's slot order. The facade asks Ready before each event and hands every client the same
// map object (which a client may change).
//
// Defaults: LogEvent(name, label), LogProgress, the pause and resume notices and the consent
// changes do nothing; LogEarnCurrency / LogSpendCurrency send the client's own
// LogEvent("Earn {0}" / "Spend {0}" with the currency, value = the amount, data = {"source": type,
// "id": id, "amount": the amount as decimal text}). LogPurchased does nothing unless a client sends
// a purchase event of its own (the social network's and the attribution service's do).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/sdk/PurchasingPlatform.h"
#include "services/ads/IMediation.h"
#include "services/analytics/Analytics.h"

namespace Vesk {

class AbstractAnalytics : public IGdprAware {
public:
    using OnComplete = std::function<void(AbstractAnalytics*)>;

    ~AbstractAnalytics() override = default;

    virtual bool Ready() const = 0;
    virtual std::string Name() const = 0;
    virtual void Initialize(OnComplete onComplete) = 0;
    virtual void LogEvent(const std::string& name, std::optional<float> value, Analytics::Data* data) = 0;
    virtual void LogEvent(const std::string& name, const std::string& label);
    virtual void LogProgress(Analytics::ProgressStatus status, const Analytics::IProgress& progress,
                             std::optional<std::int32_t> score);
    virtual void LogEarnCurrency(const std::string& currency, std::int32_t amount, const std::string& type,
                                 const std::string& id);
    virtual void LogSpendCurrency(const std::string& currency, std::int32_t amount, const std::string& type,
                                  const std::string& id);
    // A completed purchase as the purchasing platform's record; nothing by default.
    virtual void LogPurchased(const Engine::Sdk::StoreProduct& product) { (void)product; }
    virtual void OnApplicationPause() {}
    virtual void OnApplicationResume() {}
    void GrantGdpr() override {}
    void RevokeGdpr() override {}

private:
    void LogCurrency(std::string_view format, const std::string& currency, std::int32_t amount,
                     const std::string& type, const std::string& id);
};

}  // namespace Vesk
