/*
 * Gives analytics clients default behaviour: labelled and progress events are dropped, while
 * earning and spending currency become an ordinary event sent through the client's own LogEvent.
 */
#include "services/analytics/AbstractAnalytics.h"

#include "platform/runtime/Format.h"

namespace Vesk {

void AbstractAnalytics::LogEvent(const std::string&, const std::string&) {}

void AbstractAnalytics::LogProgress(Analytics::ProgressStatus, const Analytics::IProgress&, std::optional<std::int32_t>) {}

void AbstractAnalytics::LogEarnCurrency(const std::string& currency, std::int32_t amount, const std::string& type,
                                        const std::string& id) {
    LogCurrency(Analytics::EventEarnCurrency, currency, amount, type, id);
}

void AbstractAnalytics::LogSpendCurrency(const std::string& currency, std::int32_t amount, const std::string& type,
                                         const std::string& id) {
    LogCurrency(Analytics::EventSpendCurrency, currency, amount, type, id);
}

void AbstractAnalytics::LogCurrency(std::string_view format, const std::string& currency, std::int32_t amount,
                                    const std::string& type, const std::string& id) {
    // The map is local, so whatever a client adds to it ends with this call. Earning 50 of "gems"
    // sends "Earn gems" with value 50 and "amount" as "50"; the amount travels twice, as number
    // and as text.
    Analytics::Data data;
    data["source"] = type;
    data["id"] = id;
    data["amount"] = std::to_string(amount);
    LogEvent(Engine::Format(format, currency), static_cast<float>(amount), &data);
}

}  // namespace Vesk
