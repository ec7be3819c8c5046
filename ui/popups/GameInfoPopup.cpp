/*
 * Gathers build, play and purchase facts for display through data binding. The getters store
 * nothing: each reads the clock, Configuration, Mediation, Analytics or Store when it is called,
 * and the event raised in OnBeginShow tells listeners to read them again. The purchase text sits
 * in a separate panel that starts hidden and is switched by TogglePurchases, which also logs the
 * subscription state.
 */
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
    ENGINE_PROPERTY(Year);
    ENGINE_PROPERTY(Mode);
    ENGINE_PROPERTY(Version);
    ENGINE_PROPERTY(TimePlayed);
    ENGINE_PROPERTY(Videos);
    ENGINE_PROPERTY(IsMode0);
    ENGINE_PROPERTY(IsMode1);
    ENGINE_PROPERTY(IsMode2);
    ENGINE_PROPERTY(IsNoneSelected);
    ENGINE_PROPERTY(IsManSelected);
    ENGINE_PROPERTY(IsWomenSelected);
    ENGINE_PROPERTY(InterNoneSeleccted);
    ENGINE_PROPERTY(InterNoSeleccted);
    ENGINE_PROPERTY(Inter150Seleccted);
    ENGINE_PROPERTY(Inter300Seleccted);
    ENGINE_PROPERTY(Modable);
    ENGINE_PROPERTY(Purchases);
    ENGINE_METHOD(ShowMediationPopup);
    ENGINE_METHOD(TogglePurchases);
}

namespace {

// The separator goes only between parts: no parts give an empty text, and one part comes back
// unchanged.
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

// The year comes from the device's clock, so it follows whatever date the player has set.
std::int32_t GameInfoPopup::Year() const { return Engine::DeviceClock::Now().Year(); }

std::string GameInfoPopup::Version() const {
    // A version name of 1.2 with code 34 reads "1.2-34 (Live)".
    return Engine::Format("{0}-{1} ({2})", Vesk::Utils::GetAppVersionName(), Vesk::Utils::GetAppVersionCode(), Mode());
}

std::string GameInfoPopup::TimePlayed() const { return TimeUtils::FormatTimeSpan(Analytics::TimePlayedSeconds()); }

std::int32_t GameInfoPopup::Videos() const { return Mediation::WatchVideoCount(); }

// These three flags compare against one configured mode, so no more than one of them is true at a
// time.
bool GameInfoPopup::IsMode0() const { return Configuration::GameMode() == ::GameMode::Man; }
bool GameInfoPopup::IsMode1() const { return Configuration::GameMode() == ::GameMode::Both; }
bool GameInfoPopup::IsMode2() const { return Configuration::GameMode() == ::GameMode::Selective; }
// The numbers match CharacterSelectionPopup: 0 is the man, 1 the woman, and a negative value means
// nobody has been chosen.
bool GameInfoPopup::IsNoneSelected() const { return Configuration::SelectedGender() < 0; }
bool GameInfoPopup::IsManSelected() const { return Configuration::SelectedGender() == 0; }
bool GameInfoPopup::IsWomenSelected() const { return Configuration::SelectedGender() == 1; }
// The four interval flags cover a negative value, 0, 150 and 300. Another value, such as 200,
// leaves all four false.
bool GameInfoPopup::InterNoneSeleccted() const { return Configuration::InterstitialInterval() < 0; }
bool GameInfoPopup::InterNoSeleccted() const { return Configuration::InterstitialInterval() == 0; }
bool GameInfoPopup::Inter150Seleccted() const { return Configuration::InterstitialInterval() == 150; }
bool GameInfoPopup::Inter300Seleccted() const { return Configuration::InterstitialInterval() == 300; }

std::string GameInfoPopup::Purchases() const {
    std::vector<std::string> bought;
    for (const auto& [pid, count] : Store::Purchases) bought.push_back(pid + ": " + std::to_string(count));
    std::vector<std::string> transactions;
    // Each product gets a line indented by one tab, with its transaction ids below it, one per
    // line and indented by two. The separator repeats that indent so that ids after the first line
    // up.
    for (const auto& [pid, ids] : Store::Transactions) transactions.push_back("\t" + pid + ": \n\t\t" + Join(ids, "\n\t\t"));
    // The dollar sign is plain text in front of placeholder {2}, which takes the payment sum. With
    // no purchases the headings still appear, with nothing listed under them.
    return Engine::Format("{0}\n{1}\n\nPayment Sum: ${2}", "Purchased:\n\t" + Join(bought, "\n\t"),
                          "Transactions:\n" + Join(transactions, "\n"), Store::PaymentSum());
}

void GameInfoPopup::OnBeginShow(const Engine::Any& data, bool animated) {
    // The panel is hidden before the base class begins showing, so each opening starts with the
    // purchases folded away, even if they were open last time.
    if (Engine::SceneObject* panel = purchases.Get()) panel->SetActive(false);
    Popup::OnBeginShow(data, animated);
    OnDataChangedEvent.Invoke(this, -1, GetData());
}

void GameInfoPopup::ShowMediationPopup() { Mediation::ShowDebugger(); }

// The subscription logs are written on every press, whether the panel is being opened or closed.
// Without a handler the panel still switches and only the logging is left out.
void GameInfoPopup::TogglePurchases() {
    // activeSelf is the panel's own flag, so the switch works the same when a parent object is
    // inactive.
    if (Engine::SceneObject* panel = purchases.Get()) panel->SetActive(!panel->activeSelf());
    Vesk::SubscriptionHandler* handler = Vesk::SubscriptionView::Handler();
    if (!handler) return;
    Logger::Log<GameInfoPopup>("{0}", Join(handler->DebugTexts(), "\n"));
    Logger::Log<GameInfoPopup>("{0}", Join(handler->WeeklyCounter().DebugTexts(), "\n"));
    Logger::Log<GameInfoPopup>("{0}", Join(handler->DailyCounter().DebugTexts(), "\n"));
}
