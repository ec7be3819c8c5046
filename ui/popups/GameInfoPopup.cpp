#include "ui/popups/GameInfoPopup.h"

#include "economy/time/TimeUtils.h"
#include "economy/world/Configuration.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"
#include "services/bridge/Utils.h"
#include "services/store/Store.h"
#include "services/vip/SubscriptionHandler.h"
#include "services/vip/SubscriptionView.h"

ENGINE_REFLECT(GameInfoPopup) {
    reflect.Base<Popup>();
    reflect.Implements<IDataProvider>();
    reflect.Property("Year", &GameInfoPopup::Year);
    reflect.Property("Mode", &GameInfoPopup::Mode);
    reflect.Property("Version", &GameInfoPopup::Version);
    reflect.Property("TimePlayed", &GameInfoPopup::TimePlayed);
    reflect.Property("Videos", &GameInfoPopup::Videos);
    reflect.Property("IsMode0", &GameInfoPopup::IsMode0);
    reflect.Property("IsMode1", &GameInfoPopup::IsMode1);
    reflect.Property("IsMode2", &GameInfoPopup::IsMode2);
    reflect.Property("IsNoneSelected", &GameInfoPopup::IsNoneSelected);
    reflect.Property("IsManSelected", &GameInfoPopup::IsManSelected);
    reflect.Property("IsWomenSelected", &GameInfoPopup::IsWomenSelected);
    reflect.Property("InterNoneSeleccted", &GameInfoPopup::InterNoneSeleccted);
    reflect.Property("InterNoSeleccted", &GameInfoPopup::InterNoSeleccted);
    reflect.Property("Inter150Seleccted", &GameInfoPopup::Inter150Seleccted);
    reflect.Property("Inter300Seleccted", &GameInfoPopup::Inter300Seleccted);
    reflect.Property("Modable", &GameInfoPopup::Modable);
    reflect.Property("Purchases", &GameInfoPopup::Purchases);
    reflect.Method("ShowMediationPopup", &GameInfoPopup::ShowMediationPopup);
    reflect.Method("TogglePurchases", &GameInfoPopup::TogglePurchases);
}

namespace {

std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += separator;
        joined += parts[i];
    }
    return joined;
}

}  // namespace

const std::vector<std::string>& GameInfoPopup::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

Engine::Any GameInfoPopup::GetData() { return BindableObjects::Box(this); }

std::int32_t GameInfoPopup::Year() const { return Engine::DeviceClock::Now().Year(); }

std::string GameInfoPopup::Version() const {
    return Engine::Format("{0}-{1} ({2})", Vesk::Utils::GetAppVersionName(), Vesk::Utils::GetAppVersionCode(), Mode());
}

std::string GameInfoPopup::TimePlayed() const { return TimeUtils::FormatTimeSpan(Analytics::TimePlayedSeconds()); }

std::int32_t GameInfoPopup::Videos() const { return Mediation::WatchVideoCount(); }

bool GameInfoPopup::IsMode0() const { return Configuration::GameMode() == ::GameMode::Man; }
bool GameInfoPopup::IsMode1() const { return Configuration::GameMode() == ::GameMode::Both; }
bool GameInfoPopup::IsMode2() const { return Configuration::GameMode() == ::GameMode::Selective; }
bool GameInfoPopup::IsNoneSelected() const { return Configuration::SelectedGender() < 0; }
bool GameInfoPopup::IsManSelected() const { return Configuration::SelectedGender() == 0; }
bool GameInfoPopup::IsWomenSelected() const { return Configuration::SelectedGender() == 1; }
bool GameInfoPopup::InterNoneSeleccted() const { return Configuration::InterstitialInterval() < 0; }
bool GameInfoPopup::InterNoSeleccted() const { return Configuration::InterstitialInterval() == 0; }
bool GameInfoPopup::Inter150Seleccted() const { return Configuration::InterstitialInterval() == 150; }
bool GameInfoPopup::Inter300Seleccted() const { return Configuration::InterstitialInterval() == 300; }

std::string GameInfoPopup::Purchases() const {
    std::vector<std::string> bought;
    for (const auto& [pid, count] : Store::Purchases) bought.push_back(pid + ": " + std::to_string(count));
    std::vector<std::string> transactions;
    for (const auto& [pid, ids] : Store::Transactions) transactions.push_back("\t" + pid + ": \n\t\t" + Join(ids, "\n\t\t"));
    return Engine::Format("{0}\n{1}\n\nPayment Sum: ${2}", "Purchased:\n\t" + Join(bought, "\n\t"),
                          "Transactions:\n" + Join(transactions, "\n"), Store::PaymentSum());
}

void GameInfoPopup::OnBeginShow(const Engine::Any& data, bool animated) {
    if (Engine::SceneObject* panel = purchases.Get()) panel->SetActive(false);
    Popup::OnBeginShow(data, animated);
    OnDataChangedEvent.Invoke(this, -1, GetData());
}

void GameInfoPopup::ShowMediationPopup() { Mediation::ShowDebugger(); }

void GameInfoPopup::TogglePurchases() {
    if (Engine::SceneObject* panel = purchases.Get()) panel->SetActive(!panel->activeSelf());
    Vesk::SubscriptionHandler* handler = Vesk::SubscriptionView::Handler();
    if (!handler) return;
    Logger::Log<GameInfoPopup>("{0}", Join(handler->DebugTexts(), "\n"));
    Logger::Log<GameInfoPopup>("{0}", Join(handler->WeeklyCounter().DebugTexts(), "\n"));
    Logger::Log<GameInfoPopup>("{0}", Join(handler->DailyCounter().DebugTexts(), "\n"));
}
