/*
 * Runs in-app purchases from the platform's set-up to the saved record of each grant. Construction
 * hands the catalogue's products to the platform and loads the saved counts; the platform answers
 * through OnInitialized or OnInitializeFailed, and both end in Finish. Purchase starts a payment,
 * whose result comes back through ProcessPurchase or OnPurchaseFailed. The static tables Purchases
 * and Transactions are filled at construction and kept in step with the secured preferences by
 * SetBought, so the payment readers see nothing before a store exists.
 */
#include "services/store/Store.h"

#include <algorithm>
#include <exception>

#include "economy/settings/Settings.h"
#include "economy/time/TimeController.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/Format.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/analytics/Analytics.h"
#include "services/store/PurchaseHandler.h"
#include "services/vip/SubscriptionHandler.h"

namespace {

using Engine::Sdk::PurchaseProcessingResult;

std::string RecordText(const std::string& id, const std::string& storeId) { return id + " (" + storeId + ")"; }

Inventory::Answer ToAnswer(Engine::Sdk::SubscriptionAnswer answer) {
    switch (answer) {
        case Engine::Sdk::SubscriptionAnswer::True: return Inventory::Answer::True;
        case Engine::Sdk::SubscriptionAnswer::False: return Inventory::Answer::False;
        case Engine::Sdk::SubscriptionAnswer::Unsupported: return Inventory::Answer::Unsupported;
    }
    // A value outside the three named ones reads as Unsupported, which Subscribed() and
    // FreeTrial() treat as no.
    return Inventory::Answer::Unsupported;
}

void Dispatch(Vesk::EventType type, const std::string& pid) {
    Vesk::EventDispatcher::Instance().Dispatch(type, Engine::Any(pid));
}

// Cuts a saved list at each "||" and skips empty parts: "a||||b" gives a and b, and an empty text
// gives an empty list.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The start may equal the size: for "a||" it becomes 3, the search fails, the empty rest is
    // skipped and the loop ends.
    while (start <= text.size()) {
        const std::size_t end = text.find("||", start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty()) parts.push_back(part);
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return parts;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    // The separator is added only after some text, so a and b give "a||b". An empty id adds at
    // most a separator, which Split skips when reading.
    for (const std::string& part : parts) text += (text.empty() ? "" : "||") + part;
    return text;
}

}  // namespace

// ---- static bookkeeping ---------------------------------------------------------------------

void Store::Initialize() {
    if (!instance) instance.reset(new Store());
}

void Store::ListProducts() {
    ::Inventory* inventory = ::Inventory::Instance();
    if (!inventory) return;
    for (const Inventory::Product& product : inventory->Products()) {
        Engine::Sdk::ProductListing listing;
        // Through its shortest text, so that 7.99f is listed as 7.99 and not 7.98999977...
        listing.price = std::stod(Engine::Format("{0}", product.Price()));
        // A product without a description is listed under its id, so the title is not left empty.
        listing.title = product.description.empty() ? product.ID() : product.description;
        listing.description = product.description;
        const Inventory::SubscriptionPeriod& period = product.Subscription();
        // Amount and unit become whole days: 2 months are listed as 60, and a trial whose unit is
        // NotAvailable as 0.
        listing.freeTrialDays = Inventory::SubscriptionPeriod::Days(period.freeTrial, period.freeTrialUnit);
        listing.periodDays = Inventory::SubscriptionPeriod::Days(period.period, period.periodUnit);
        Engine::Sdk::PurchasingPlatform::SetListing(product.ID(), listing);
    }
}

Inventory::Product* Store::Vip() {
    // Only a successful lookup is cached, so a catalogue that arrives later is still found. The
    // pointer leads into the catalogue's product list and is reset with the other static state.
    if (!_vip) {
        if (::Inventory* inventory = ::Inventory::Instance()) _vip = inventory->Find("vip");
    }
    return _vip;
}

std::int32_t Store::GetBoughtCount(const std::string& pid) {
    // A lookup with find, unlike operator[], does not add an entry for a product that was never
    // bought.
    const auto found = Purchases.find(pid);
    return found != Purchases.end() ? found->second : 0;
}

float Store::PaymentSum() {
    float sum = 0.0f;
    ::Inventory* inventory = ::Inventory::Instance();
    if (!inventory) return sum;
    for (const auto& [pid, count] : Purchases) {
        // Uses the catalogue's dollar price, not the amount charged: a product at 1.99 bought
        // twice adds 3.98. An id the catalogue does not know adds nothing.
        if (const Inventory::Product* product = inventory->Find(pid)) sum += product->Price() * static_cast<float>(count);
    }
    return sum;
}

std::int32_t Store::PaymentCount() {
    std::int32_t count = 0;
    // Counts units rather than products: one product bought three times adds 3.
    for (const auto& entry : Purchases) count += entry.second;
    return count;
}

bool Store::ShouldShowAds() {
    const Inventory::Product* vip = Vip();
    const bool subscribed = vip && vip->Subscribed();
    // Ads end with a VIP subscription, a trial reported as subscribed included, or once payments
    // reach 2.5. One purchase at 1.99 keeps them, a second brings the sum to 3.98 and ends them.
    return !subscribed && PaymentSum() < 2.5f;
}

std::int32_t Store::GetBoughtCountInternal(const std::string& pid) {
    // A text that does not unscramble reads as 0; Settings names the key in its error line.
    return Vesk::Settings::SecuredPrefsGetInt(IAP_BOUGHT_KEY + pid, 0);
}

void Store::SetBoughtCountInternal(const std::string& pid, std::int32_t count) {
    Vesk::Settings::SecuredPrefsSetInt(IAP_BOUGHT_KEY + pid, count);
}

std::vector<std::string> Store::RecordedTransactions(const std::string& pid) {
    // Reads the table only, which has entries for subscriptions alone; any other product gives an
    // empty list here even when a transaction is saved for it.
    const auto found = Transactions.find(pid);
    return found != Transactions.end() ? found->second : std::vector<std::string>();
}

std::vector<std::string> Store::RecordedTransactionsInternal(const std::string& pid) {
    const std::optional<std::string> text = Vesk::Settings::SecuredPrefsGetString(pid + "-transactions", std::string());
    return Split(text.value_or(std::string()));
}

bool Store::TransactionRecorded(const std::string& pid, const std::string& transaction) {
    const std::vector<std::string> list = RecordedTransactions(pid);
    return std::find(list.begin(), list.end(), transaction) != list.end();
}

void Store::UpdateRecordedTransactions(const std::string& pid, const std::string& transaction) {
    // With "t1" saved and "t2" new, a subscription is saved as "t1||t2" and a consumable as "t2".
    std::vector<std::string> list = RecordedTransactions(pid);
    list.push_back(transaction);
    // Only the lists loaded at construction (subscriptions) live in the map; for any other product
    // the stored list is its latest transaction alone.
    if (Transactions.count(pid)) Transactions[pid] = list;
    Vesk::Settings::SecuredPrefsSetString(pid + "-transactions", Join(list));
}

void Store::InitPurchases() {
    ::Inventory* inventory = ::Inventory::Instance();
    if (!inventory) return;
    for (const Inventory::Product& product : inventory->Products()) {
        const std::int32_t count = GetBoughtCountInternal(product.ID());
        if (count > 0) Purchases[product.ID()] = count;
        // The entry is made even when the saved list is empty, because UpdateRecordedTransactions
        // keeps a full history only for ids that already have one.
        if (product.IsSubscription()) Transactions[product.ID()] = RecordedTransactionsInternal(product.ID());
    }
}

const Engine::StaticState Store::staticState{"Store", [] {
    // Only a catalogue already loaded holds the platform's answers; loading one here would read
    // the resources before a new start has registered their types.
    if (::Inventory* inventory = ::Inventory::Loaded()) {
        // The products stay in the catalogue after the store is gone, so their links to the
        // platform's records are cut here.
        for (Inventory::Product& product : inventory->Products()) {
            product.SetInternalProduct(nullptr);
            product.SetSubscriptionInfo(std::nullopt);
        }
    }
    instance.reset();
    _vip = nullptr;
    Purchases.clear();
    Transactions.clear();
}};

// ---- construction and the platform's answers ----------------------------------------------

Store::Store() {
    currentState = State::Initializing;
    std::vector<Engine::Sdk::ProductDefinition> definitions;
    std::string registered;
    ::Inventory* inventory = ::Inventory::Instance();
    if (inventory) {
        for (const Inventory::Product& product : inventory->Products()) {
            Engine::Sdk::ProductDefinition definition;
            definition.id = product.ID();
            // The cast needs the platform's enum to number the types as the catalogue does:
            // consumable 0, non-consumable 1, subscription 2.
            definition.type = static_cast<Engine::Sdk::PurchaseProductType>(product.Type());
            // Only the log line uses this id: the Google Play one when it is filled in, else the
            // product's own. The definition receives each override as authored, empty ids
            // included.
            std::string storeId = product.ID();
            for (const Inventory::StoreIdOverride& entry : product.storeIdOverrides) {
                definition.storeIds.emplace_back(entry.store, entry.id);
                if (entry.store == "GooglePlay" && !entry.id.empty()) storeId = entry.id;
            }
            registered += (registered.empty() ? "" : ", ") + RecordText(product.ID(), storeId);
            definitions.push_back(std::move(definition));
        }
    }
    Logger::Log<Store>("Initializing Store with {0} products: {1}", static_cast<std::int32_t>(definitions.size()),
                       registered);
    if (inventory) {
        // The handler is started before the platform receives this store as its listener, so it is
        // running when the first answer arrives.
        if (Vesk::SubscriptionHandler* handler = inventory->SubscriptionHandler()) {
            handler->Wakeup();
            handler->Begin();
        }
    }
    Engine::Sdk::PurchasingPlatform::Initialize(std::move(definitions), this);
    InitPurchases();
}

void Store::Finish(State state) {
    // The state is stored first, so that StateChanged listeners read the final one. The queue and
    // the event after it are the same for success and failure, so a receiver has to read the state
    // to tell them apart.
    currentState = state;
    StateChanged.Invoke(*this);
    PurchaseHandler::OnStoreReady();
    Vesk::EventDispatcher::Instance().Dispatch(Vesk::EventType::StoreInitialized, Engine::Any());
}

void Store::OnInitialized(Engine::Sdk::IStoreController& platform) {
    // Set before anything else because UpdateSubscriptionInfo below reads its records through the
    // controller.
    controller = &platform;
    ::Inventory* inventory = ::Inventory::Instance();
    std::string records;
    const auto all = controller->Products();
    for (const Engine::Sdk::StoreProduct* record : all) {
        if (inventory) {
            // A record the catalogue does not know is logged below but linked to no product.
            if (Inventory::Product* product = inventory->Find(record->definition.id)) product->SetInternalProduct(record);
        }
        records += (records.empty() ? "" : ", ") + RecordText(record->definition.id, record->storeSpecificId);
    }
    // Refreshed before Finish, so that whoever reacts to the initialised store already sees the
    // current subscriptions.
    UpdateSubscriptionInfo();
    Logger::Log<Store>("Finish initialized [{0}]: {1}", static_cast<std::int32_t>(all.size()), records);
    Finish(State::Initialized);
}

void Store::OnInitializeFailed(Engine::Sdk::InitializationFailureReason reason) {
    // The controller is not set on this path, so Purchase still reports the store as not
    // initialized.
    Logger::Error<Store>("Store.OnInitializeFailed " + Engine::Sdk::ReasonName(reason));
    Finish(State::InitializeFailed);
}

void Store::OnInitializeFailed(Engine::Sdk::InitializationFailureReason reason, const std::string& message) {
    Logger::Error<Store>("Store.OnInitializeFailed " + Engine::Sdk::ReasonName(reason) + " " + message);
    Finish(State::InitializeFailed);
}

bool Store::VipSubscribed() const {
    const Inventory::Product* vip = Vip();
    return vip && vip->Subscribed();
}

std::optional<Inventory::SubscriptionState> Store::GetSubscriptionInfo(const Engine::Sdk::StoreProduct& item) const {
    if (!controller) return std::nullopt;
    const std::optional<Engine::Sdk::SubscriptionInfo> info = controller->GetSubscriptionInfo(item);
    if (!info) return std::nullopt;
    Inventory::SubscriptionState state;
    state.subscribed = ToAnswer(info->subscribed);
    state.freeTrial = ToAnswer(info->freeTrial);
    state.expireDate = info->expireDate;
    return state;
}

void Store::UpdateSubscriptionInfo() {
    Logger::Log<Store>("UpdateSubscriptionInfo");
    ::Inventory* inventory = ::Inventory::Instance();
    if (controller && inventory) {
        for (const Engine::Sdk::StoreProduct* record : controller->Products()) {
            Inventory::Product* product = inventory->Find(record->definition.id);
            // An absent answer is stored as well: it replaces the former state, and Subscribed()
            // then reads false. Each update also raises the product's Changed, which refreshes the
            // components that follow it.
            if (product && product->IsSubscription()) product->UpdateSubscriptionInfo(GetSubscriptionInfo(*record));
        }
    }
    PrintSubscriptionInfo();
}

void Store::PrintSubscriptionInfo() {
    ::Inventory* inventory = ::Inventory::Instance();
    if (!inventory) return;
    for (const Inventory::Product& product : inventory->Products()) {
        if (product.IsSubscription()) product.LogSubscriptionInfo();
    }
}

const Engine::Sdk::StoreProduct* Store::GetProduct(const std::string& pid) const {
    // Null until the platform has delivered its controller.
    return controller ? controller->WithID(pid) : nullptr;
}

void Store::RestorePurchases() {
    Logger::Log<Store>("Restoring purchases ...");
    Vesk::TimeController::Instance().OptionalSynchronize();
}

// ---- purchases ------------------------------------------------------------------------------

void Store::Purchase(const std::string& productId) {
    // Returning from here does not mean the product was bought: the result arrives in
    // ProcessPurchase or OnPurchaseFailed, and both send PurchaseFinish.
    if (!controller) {
        Logger::Error<Store>("Store not initialized");
        return;
    }
    Logger::Log<Store>("Purchasing {0}", productId);
    Vesk::TimeController::Instance().OptionalSynchronize();
    const Engine::Sdk::StoreProduct* record = controller->WithID(productId);
    if (record && record->availableToPurchase) {
        // Sent before the platform is called, so it precedes PurchaseFinish even if the answer
        // comes within that call. A refused purchase sends neither event.
        Dispatch(Vesk::EventType::PurchaseStart, productId);
        controller->InitiatePurchase(*record);
    } else {
        Logger::Error<Store>("Cannot purchase " + productId + ". Either product is not found or not available for purchase");
    }
}

PurchaseProcessingResult Store::ProcessPurchase(const Engine::Sdk::StoreProduct& record) {
    const std::string pid = record.definition.id;
    Logger::Log<Store>("ProcessPurchase: {0} ({1})", pid, std::string("--"));
    // The try also covers analytics and the PurchaseSuccess listeners: a standard exception from
    // them is logged, and PurchaseFinish still follows.
    try {
        // Must come before HandlePurchase, which passes the product's FreeTrial() on to SetBought,
        // where it decides whether the count grows.
        UpdateSubscriptionInfo();
        // The count is loaded from the saved preferences, so a non-consumable delivered again
        // after a restart is not granted twice.
        if (GetBoughtCount(pid) > 0 && record.definition.type == Engine::Sdk::PurchaseProductType::NonConsumable) {
            Logger::Error<Store>("Product " + pid + " already bought");
        } else if (HandlePurchase(pid, record.transactionID)) {
            if (record.definition.type == Engine::Sdk::PurchaseProductType::Subscription) Analytics::OnBuySubscription(record);
            Dispatch(Vesk::EventType::PurchaseSuccess, pid);
        }
    } catch (const std::exception& error) {
        Logger::Error<Store>("Error while handling purchase " + pid + ": " + error.what() + " ");
    }
    Dispatch(Vesk::EventType::PurchaseFinish, pid);
    return PurchaseProcessingResult::Complete;
}

bool Store::HandlePurchase(const std::string& pid, const std::optional<std::string>& transactionId) {
    try {
        ::Inventory* inventory = ::Inventory::Instance();
        Inventory::Product* product = inventory ? inventory->Find(pid) : nullptr;
        if (!product) {
            Logger::Error<Store>("No Product {0}", pid);
            return false;
        }
        // The table knows only subscriptions, so the saved list is searched too. That is how a
        // consumable saved with "t7" is refused when "t7" is delivered again.
        if (transactionId && (TransactionRecorded(pid, *transactionId) ||
                              std::ranges::count(RecordedTransactionsInternal(pid), *transactionId) > 0)) {
            // Delivered again after a stop between the grant and the platform's answer.
            Logger::Error<Store>("Transaction {0} of {1} is already recorded: not granted again", *transactionId, pid);
            return false;
        }
        PurchaseHandler::OnPurchased(product);
        SetBought(pid, transactionId, product->Type(), product->FreeTrial());
        // Flushed before ProcessPurchase answers Complete, so the record is written by the time
        // the platform closes the transaction.
        Engine::PlayerPrefs::Flush();
        return true;
    } catch (const std::exception& error) {
        Logger::Error<Store>("Error handling purchase {0} ({1})", pid, std::string(error.what()));
        // False keeps PurchaseSuccess from being sent; PurchaseFinish still goes out.
        return false;
    }
}

void Store::SetBought(const std::string& pid, const std::optional<std::string>& transactionId,
                      Inventory::ProductType type, bool freeTrial) {
    std::int32_t count = GetBoughtCount(pid);
    if (type == Inventory::ProductType::NonConsumable) {
        // Set to 1 rather than raised, since it can be owned only once. Its transaction id is not
        // saved; the count alone marks it as bought.
        count = 1;
    } else {
        UpdateRecordedTransactions(pid, transactionId.value_or(std::string()));
        // A free trial is recorded as a transaction but not as a payment: from 0 the count stays
        // 0, and the next purchase outside a trial makes it 1. PaymentSum and PaymentCount
        // therefore leave trials out.
        if (!(type == Inventory::ProductType::Subscription && freeTrial)) count += 1;
    }
    // Saved before the table changes, so that if saving throws, the table keeps its former count.
    SetBoughtCountInternal(pid, count);
    Purchases[pid] = count;
}

void Store::OnPurchaseFailed(const Engine::Sdk::StoreProduct& product, Engine::Sdk::PurchaseFailureReason reason) {
    Logger::Error<Store>("OnPurchaseFailed {0} {1}", product.definition.id, Engine::Sdk::ReasonName(reason));
    // Nothing is recorded, and no separate failure event is sent: listeners recognise a failure by
    // a PurchaseFinish without a PurchaseSuccess before it.
    Dispatch(Vesk::EventType::PurchaseFinish, product.definition.id);
}
