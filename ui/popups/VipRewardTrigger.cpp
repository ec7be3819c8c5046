/*
 * Waits for the store to become ready, then sends the player down one of two paths. A subscriber
 * gets a short per-frame watch that opens the reward popup through Validate once a reward appears;
 * anyone else may get the offer. A purchase event enters the watch directly, without passing
 * through the store check. The pooling flag links these paths, and the store listener is dropped
 * after the first ready state in which subscriptions are available.
 */
#include "ui/popups/VipRewardTrigger.h"

#include "economy/settings/Settings.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "services/utils/GeoLocator.h"
#include "services/vip/SubscriptionHandler.h"
#include "ui/popups/TopPopupController.h"
#include "ui/popups/VipRewardPopup.h"
#include "ui/vip/VIPConfig.h"

ENGINE_REFLECT(VipRewardTrigger) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(OnNewDailyReward);
    ENGINE_METHOD(Validate);
}

void VipRewardTrigger::Start() {
    Store* store = Store::Instance();
    if (!store) return;
    // A store that is already ready is handled directly and no listener is added, so
    // listeningStore stays false and there is nothing to remove later.
    if (store->Ready()) {
        OnStoreStateChanged(*store);
        return;
    }
    store->StateChanged.Add(this, "OnStoreStateChanged", [this](Store& changed) { OnStoreStateChanged(changed); });
    listeningStore = true;
}

void VipRewardTrigger::OnDestroy() {
    // The handler captures this, so it must leave the store's event before the object goes away.
    if (Store* store = Store::Instance(); store && listeningStore) store->StateChanged.Remove(this, "OnStoreStateChanged");
    listeningStore = false;
}

void VipRewardTrigger::OnStoreStateChanged(Store& store) {
    Logger::Log<VipRewardTrigger>("OnStoreStateChanged: {0}", store.Ready());
    if (!store.Ready()) return;
    // Returns before the listener is removed, so a later state change can check availability
    // again.
    if (!Vesk::SubscriptionHandler::Available()) {
        Logger::Log<VipRewardTrigger>("Subscription is not available in {0}", GeoLocator::Country());
        return;
    }
    // From here the decision is made once; further state changes must not start a second watch or
    // offer.
    if (listeningStore) {
        store.StateChanged.Remove(this, "OnStoreStateChanged");
        listeningStore = false;
    }
    if (store.VipSubscribed()) {
        StartWatch();
        return;
    }
    // The remind period comes from the VIP configuration, which only provides it once loaded; at a
    // launch no screen may have opened it yet.
    if (!VIPConfig::Instance()) {
        Logger::Error<VipRewardTrigger>("no VIP configuration: the subscription offer is not shown");
        return;
    }
    // The first launch never shows the offer: a count of 1 fails the test, a count of 2 passes if
    // no reminder is recorded.
    if (Vesk::Settings::LaunchCount() > 1 && !Vesk::Settings::VipTodayReminded()) {
        Vesk::Settings::SetVipTodayReminded(true);
        if (TopPopupController* top = TopPopupController::Instance()) top->ShowVipPopUp();
    }
}

void VipRewardTrigger::OnPurchased(Vesk::EventType, const Engine::Any& data) {
    const auto* id = data.TryGet<std::string>();
    Logger::Log<VipRewardTrigger>("Purchased {0}, checking reward...", id ? *id : std::string());
    // A watch that is already running will notice the new reward itself, so a second routine is
    // not started.
    if (!pooling) StartWatch();
}

void VipRewardTrigger::StartWatch() {
    pooling = true;
    StartCoroutine(PoolSubscription(Engine::Ref<VipRewardTrigger>(this)));
}

// Static and given a Ref because the trigger can be destroyed between frames; it is resolved again
// after each wait.
Engine::Routine VipRewardTrigger::PoolSubscription(Engine::Ref<VipRewardTrigger> self) {
    const float started = Engine::Time::realtimeSinceStartup();
    while (true) {
        co_await Engine::NextFrame{};
        VipRewardTrigger* trigger = self.Get();
        if (!trigger) co_return;
        // Time is checked before the reward. Started at 10.0 s, the watch ends on the first frame
        // at or after 11.5 s, even if a reward arrived in that same frame.
        if (Engine::Time::realtimeSinceStartup() - started >= WatchSeconds) {
            trigger->pooling = false;
            co_return;
        }
        const Vesk::SubscriptionView* view = trigger->subscriptionView.Get();
        if (view && view->HasReward()) {
            Logger::Log<VipRewardTrigger>("New Reward");
            // Both exits end the watch, so that a later purchase may watch again.
            trigger->pooling = false;
            trigger->Validate();
            co_return;
        }
    }
}

void VipRewardTrigger::Validate() {
    if (_validating) {
        Logger::Error<VipRewardTrigger>("Another request is in progress");
        return;
    }
    _validating = true;
    OnValidated(true);
}

void VipRewardTrigger::OnValidated(bool ok) {
    Logger::Log<VipRewardTrigger>("OnValidated: {0}", ok);
    // Cleared before the popup opens, so a Validate call made while it is opening is not refused.
    _validating = false;
    const Vesk::SubscriptionView* view = subscriptionView.Get();
    // Checked again here because Validate can also be called by name through reflection, without
    // the watch having found a reward.
    if (view && view->HasReward()) {
        if (TopPopupController* top = TopPopupController::Instance()) top->ShowUnlessOpen<VipRewardPopup>();
    }
}
