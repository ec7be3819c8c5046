#pragma once
// VipRewardTrigger: decides, once the store is ready and after each purchase, whether to open the
// VIP reward popup or the VIP offer. A subscriber's rewards are watched for 1.5 s of real time
// (PoolSubscription); a non-subscriber past the first launch sees the offer at most once per
// remind period. The watch counts as running exactly while its routine lives, so a purchase after
// a found reward starts a new watch.
#include <string>

#include "foundation/events/EventType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Any.h"
#include "platform/time/Routine.h"
#include "services/store/Store.h"
#include "services/vip/SubscriptionView.h"

class VipRewardTrigger : public Engine::Behaviour {
public:
    static constexpr float WatchSeconds = 1.5f;

    Engine::Ref<Vesk::SubscriptionView> subscriptionView;

    bool poolingSubscription() const { return pooling; }

    void OnPurchased(Vesk::EventType type, const Engine::Any& data);
    void OnNewDailyReward() {}
    void OnStoreStateChanged(Store& store);
    void Validate();

protected:
    void Start() override;
    void OnDisable() override { pooling = false; }
    void OnDestroy() override;

private:
    static Engine::Routine PoolSubscription(Engine::Ref<VipRewardTrigger> self);
    void StartWatch();
    void OnValidated(bool ok);

    bool pooling = false;
    bool _validating = false;
    bool listeningStore = false;
};
