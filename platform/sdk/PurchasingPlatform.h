#pragma once
// Engine::Sdk::PurchasingPlatform: the local purchasing platform, which stands in for a phone's
// app store so that the game's shop is played and tested whole.
//
// Listing: before Initialize, the app gives each catalogue product's price (US dollars), title
// and subscription period (SetListing). A product registered without a listing gets $0.99 and a
// warning. Records carry the store-specific id (the "GooglePlay" override, else the cross-store
// id), availability, the current transaction id and localised data in "USD".
//
// Answers (initialised, initialisation failed, process purchase, purchase failed) always come in
// a later frame on the main thread (the Update phase), never inside the call that caused them.
// - Initialize(products, listener): initialised, or initialisation failed when a failure is
//   injected (FailInitialization or sdk.json); then every transaction that is still pending in
//   the receipts (asked for again: pending answers, or the app stopped before answering) is
//   delivered once more. Completed transactions are never delivered again.
// - InitiatePurchase(record): one purchase at a time; another while one is in flight fails with
//   ExistingPurchasePending. An unknown or unavailable record fails with ProductUnavailable.
//   The answer depends on the mode:
//   Auto (headless): the product's policy, approve unless set (SetPolicy: Approve, Cancel =
//   UserCancelled, Fail with a reason; sdk.json "store.policies" {"id": "approve" | "cancel" |
//   "fail:<Reason>"}).
//   Confirm (a window, or a test playing the player): the purchase waits for Confirm(true / false),
//   which the confirmation sheet's Buy and Cancel buttons call.
// - An approved purchase gets a new unique transaction id, is written to the receipts as pending
//   and handed to ProcessPurchase. Complete marks it completed; Pending keeps it until
//   ConfirmPendingPurchase.
//
// Receipts: "store/receipts.json" in the document folder, written atomically after every change.
// An unreadable file is logged and read as empty (it is replaced at the next write).
//
// Subscription state of a subscription record (GetSubscriptionInfo), from its latest transaction's
// purchase time and its listing's trial and period on the device clock: in the trial, subscribed
// and free trial until purchase + trial; then subscribed (no trial) until purchase + trial +
// period; then not subscribed (expired). None without a transaction. sdk.json
// "store.subscriptions" {"id": "subscribed" | "trial" | "expired"} forces the answer.
//
// Main thread only. The engine's reset forgets everything but the
// files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/DateTime.h"
#include "platform/runtime/GlobalState.h"

namespace Engine::Sdk {

enum class PurchaseProductType : std::int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };
enum class InitializationFailureReason : std::int32_t { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };
enum class PurchaseFailureReason : std::int32_t {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};
enum class PurchaseProcessingResult : std::int32_t { Complete = 0, Pending = 1 };
enum class SubscriptionAnswer : std::int32_t { True = 0, False = 1, Unsupported = 2 };

std::string ReasonName(InitializationFailureReason reason);
std::string ReasonName(PurchaseFailureReason reason);
std::optional<PurchaseFailureReason> PurchaseFailureReasonFromName(const std::string& name);

struct ProductDefinition {
    std::string id;
    PurchaseProductType type = PurchaseProductType::Consumable;
    // (store name, id) pairs, e.g. ("GooglePlay", "tornel.gems1").
    std::vector<std::pair<std::string, std::string>> storeIds;
};

struct ProductListing {
    double price = 0.99;
    std::string title;
    std::string description;
    // Whole days; 0 for none.
    std::int32_t freeTrialDays = 0;
    std::int32_t periodDays = 0;
};

struct ProductMetadata {
    double localizedPrice = 0.0;
    std::string localizedPriceString;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode = "USD";
};

struct StoreProduct {
    ProductDefinition definition;
    std::string storeSpecificId;
    bool availableToPurchase = true;
    std::optional<std::string> transactionID;
    ProductMetadata metadata;
};

struct SubscriptionInfo {
    SubscriptionAnswer subscribed = SubscriptionAnswer::False;
    SubscriptionAnswer freeTrial = SubscriptionAnswer::False;
    DateTime expireDate;
};

class IStoreController {
public:
    virtual ~IStoreController() = default;
    virtual std::vector<const StoreProduct*> Products() const = 0;
    virtual const StoreProduct* WithID(const std::string& id) const = 0;
    virtual void InitiatePurchase(const StoreProduct& product) = 0;
    virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;
    virtual std::optional<SubscriptionInfo> GetSubscriptionInfo(const StoreProduct& product) const = 0;
};

// Slots in the order the platform's listeners declare them.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
    virtual void OnInitialized(IStoreController& controller) = 0;
};

class PurchasingPlatform {
public:
    enum class Mode { Auto, Confirm };
    struct Policy {
        enum class Kind { Approve, Cancel, Fail } kind = Kind::Approve;
        PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    };
    // A purchase waiting for the player (Confirm mode).
    struct PendingConfirmation {
        std::string productId;
        std::string title;
        std::string priceString;
    };

    PurchasingPlatform() = delete;

    static constexpr const char* ReceiptsFolder = "store";
    static constexpr const char* ReceiptsFileName = "receipts.json";

    static void SetListing(const std::string& id, ProductListing listing);
    static void SetMode(Mode mode);
    static Mode CurrentMode();
    static void SetPolicy(const std::string& id, Policy policy);
    // Parses "approve", "cancel" or "fail:<Reason>"; false (nothing set) for anything else.
    static bool SetPolicy(const std::string& id, const std::string& text);
    static void FailInitialization(std::optional<InitializationFailureReason> reason);
    // Forces the subscription answer of a product ("subscribed", "trial", "expired"); none lifts it.
    static void ForceSubscription(const std::string& id, std::optional<std::string> state);
    // Reads "store" of sdk.json in the document folder (policies, initFailure, subscriptions).
    static void LoadSettings();

    static void Initialize(std::vector<ProductDefinition> products, IStoreListener* listener);
    static bool Initialized();
    static IStoreController* Controller();

    static std::optional<PendingConfirmation> AwaitingConfirmation();
    // The player's answer to the purchase in AwaitingConfirmation: Buy (true) or Cancel (false).
    static void Confirm(bool buy);

    static std::string ReceiptsPath();
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;
};

}  // namespace Engine::Sdk
