#pragma once
// Store: the one store of the process, the purchasing platform's listener, and the game's own
// record of what was bought.
//
// - Initialize(): creates the one store when there is none. The constructor registers every
//   catalogue product with the platform (id, type, store ids), wakes and begins the catalogue's
//   subscription handler, asks the platform to initialise and loads the bought counts
//   (scrambled "iap-" + id) and, for subscriptions, the transaction lists (id + "-transactions",
//   ids joined by "||"). A stored text that cannot be unscrambled reads as 0 or empty with an
//   error line naming the key; the store still initialises.
// - The platform's answers come later: initialised links every record to its catalogue product,
//   refreshes the subscription states and ends in Initialized; a failure ends in
//   InitializeFailed. Both raise StateChanged, hand the store-ready signal to PurchaseHandler and
//   dispatch StoreInitialized. Ready is true in both.
// - Purchase(id): "Store not initialized" without a controller; else "Purchasing {0}", the clock
//   resync when the last one failed, and PurchaseStart followed by the platform's purchase, or
//   "Cannot purchase ..." when the record is missing or not for sale.
// - ProcessPurchase: the grant goes through PurchaseHandler (now, or once the economy's handler is
//   installed), the count is written and flushed; PurchaseSuccess is dispatched only when a grant
//   was handed over (not for "No Product {0}", not when the grant threw, not for a non-consumable
//   already bought, not for a transaction already recorded for the product); PurchaseFinish ends
//   every attempt and the platform always gets Complete.
// - ShouldShowAds: no VIP subscription and PaymentSum below 2.5.
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/GlobalState.h"
#include "platform/sdk/PurchasingPlatform.h"
#include "services/store/Inventory.h"

class Store final : public Engine::Sdk::IStoreListener {
public:
    enum class State : std::int32_t { Initializing = 0, Initialized = 1, InitializeFailed = 2 };

    static constexpr const char* IAP_BOUGHT_KEY = "iap-";

    static void Initialize();
    // Gives the purchasing platform every catalogue product's price, title (the description) and
    // subscription period; the app calls it once before Initialize.
    static void ListProducts();
    static Store* Instance() { return instance.get(); }
    static ::Inventory::Product* Vip();

    static bool HasBought(const std::string& pid) { return GetBoughtCount(pid) > 0; }
    static std::int32_t GetBoughtCount(const std::string& pid);
    static bool HasBoughtStarterPack() { return HasBought("starter_pack"); }
    static float PaymentSum();
    static std::int32_t PaymentCount();
    static bool ShouldShowAds();
    static bool ShouldShowRestorePurchase() { return false; }

    static std::int32_t GetBoughtCountInternal(const std::string& pid);
    static void SetBoughtCountInternal(const std::string& pid, std::int32_t count);
    static std::vector<std::string> RecordedTransactions(const std::string& pid);
    static std::vector<std::string> RecordedTransactionsInternal(const std::string& pid);
    static bool TransactionRecorded(const std::string& pid, const std::string& transaction);
    static void UpdateRecordedTransactions(const std::string& pid, const std::string& transaction);

    static inline std::map<std::string, std::int32_t> Purchases;
    static inline std::map<std::string, std::vector<std::string>> Transactions;

    State CurrentState() const { return currentState; }
    bool Initialized() const { return currentState == State::Initialized; }
    bool Ready() const { return currentState != State::Initializing; }
    bool VipSubscribed() const;

    void Purchase(const std::string& productId);
    void RestorePurchases();
    const Engine::Sdk::StoreProduct* GetProduct(const std::string& pid) const;
    void UpdateSubscriptionInfo();
    void PrintSubscriptionInfo();
    std::optional<::Inventory::SubscriptionState> GetSubscriptionInfo(const Engine::Sdk::StoreProduct& item) const;

    Engine::Event<Store&> StateChanged;

    // Platform listener slots.
    void OnInitializeFailed(Engine::Sdk::InitializationFailureReason reason) override;
    void OnInitializeFailed(Engine::Sdk::InitializationFailureReason reason, const std::string& message) override;
    Engine::Sdk::PurchaseProcessingResult ProcessPurchase(const Engine::Sdk::StoreProduct& product) override;
    void OnPurchaseFailed(const Engine::Sdk::StoreProduct& product, Engine::Sdk::PurchaseFailureReason reason) override;
    void OnInitialized(Engine::Sdk::IStoreController& controller) override;

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

private:
    Store();

    static void InitPurchases();
    // False when nothing was handed to the economy (unknown product, a throwing grant, a
    // transaction already recorded for the product).
    bool HandlePurchase(const std::string& pid, const std::optional<std::string>& transactionId);
    static void SetBought(const std::string& pid, const std::optional<std::string>& transactionId,
                          ::Inventory::ProductType type, bool freeTrial);
    void Finish(State state);

    static inline std::unique_ptr<Store> instance;
    static inline ::Inventory::Product* _vip = nullptr;

    Engine::Sdk::IStoreController* controller = nullptr;
    State currentState = State::Initializing;

public:
    // Last, so that the class name means the catalogue everywhere above.
    static ::Inventory* Inventory() { return ::Inventory::Instance(); }
};
