#include "platform/sdk/PurchasingPlatform.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TimeSpan.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/storage/KeptFiles.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"

namespace Engine::Sdk {

namespace {

const char* const kTag = "[PurchasingPlatform] ";

struct Transaction {
    std::string id;
    std::string product;
    bool completed = false;
    std::int64_t purchaseTicks = 0;  // device UTC ticks
};

class LocalController;

struct PlatformState {
    std::map<std::string, ProductListing> listings;
    PurchasingPlatform::Mode mode = PurchasingPlatform::Mode::Auto;
    std::map<std::string, PurchasingPlatform::Policy> policies;
    std::optional<InitializationFailureReason> initFailure;
    std::map<std::string, std::string> forced;
    IStoreListener* listener = nullptr;
    std::vector<std::unique_ptr<StoreProduct>> products;
    bool initializing = false;
    bool initialized = false;
    std::deque<std::function<void()>> answers;
    std::optional<std::string> inFlight;
    bool awaitingPlayer = false;
    std::vector<Transaction> receipts;
    bool receiptsLoaded = false;
    std::uint64_t nextSequence = 1;
    std::uint64_t hook = 0;
    std::unique_ptr<LocalController> controller;
};

PlatformState& S() {
    static PlatformState state;
    return state;
}

StoreProduct* Find(const std::string& id) {
    for (auto& p : S().products) {
        if (p->definition.id == id) return p.get();
    }
    return nullptr;
}

std::string PriceText(double price) { return Format("${0:0.00}", price); }

// ---- receipts ----

std::filesystem::path ReceiptsFile() {
    const auto folder = DocumentFolder::Path();
    if (!folder) return {};
    return *folder / PurchasingPlatform::ReceiptsFolder / PurchasingPlatform::ReceiptsFileName;
}

void LoadReceipts() {
    PlatformState& s = S();
    if (s.receiptsLoaded) return;
    s.receiptsLoaded = true;
    s.receipts.clear();
    const std::filesystem::path path = ReceiptsFile();
    if (path.empty()) return;
    const std::optional<std::string> text = AtomicFile::ReadAll(path);
    if (!text) return;
    try {
        const nlohmann::json json = nlohmann::json::parse(*text);
        s.nextSequence = json.value("next", std::uint64_t{1});
        for (const auto& entry : json.at("transactions")) {
            Transaction t;
            t.id = entry.at("id").get<std::string>();
            t.product = entry.at("product").get<std::string>();
            t.completed = entry.at("state").get<std::string>() == "completed";
            t.purchaseTicks = entry.at("purchaseTicks").get<std::int64_t>();
            s.receipts.push_back(std::move(t));
        }
    } catch (const std::exception& e) {
        Log::Error(std::string(kTag) + "receipts are unreadable and count as empty: " + e.what());
        s.receipts.clear();
    }
}

void SaveReceipts() {
    PlatformState& s = S();
    const std::filesystem::path path = ReceiptsFile();
    if (path.empty()) {
        Log::Error(std::string(kTag) + "no document folder: receipts are not kept");
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const Transaction& t : s.receipts) {
        list.push_back({{"id", t.id},
                        {"product", t.product},
                        {"state", t.completed ? "completed" : "pending"},
                        {"purchaseTicks", t.purchaseTicks}});
    }
    const nlohmann::json json = {{"next", s.nextSequence}, {"transactions", list}};
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!AtomicFile::WriteAll(path, json.dump(2))) {
        Log::Error(std::string(kTag) + "cannot write " + path.string());
        KeptFiles::NotWritten(path);
        return;
    }
    KeptFiles::Written(path);
}

Transaction* FindTransaction(const std::string& id) {
    for (Transaction& t : S().receipts) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

const Transaction* LatestOf(const std::string& product) {
    const Transaction* latest = nullptr;
    for (const Transaction& t : S().receipts) {
        if (t.product == product) latest = &t;
    }
    return latest;
}

void RefreshRecord(StoreProduct& record) {
    const Transaction* latest = LatestOf(record.definition.id);
    record.transactionID = latest ? std::optional<std::string>(latest->id) : std::nullopt;
    // A bought non-consumable is owned: the store offers it no more.
    record.availableToPurchase = !(record.definition.type == PurchaseProductType::NonConsumable && latest);
}

// ---- answers ----

void Later(std::function<void()> answer) { S().answers.push_back(std::move(answer)); }

void DeliverAnswers() {
    // Only what was asked before this frame: an answer never arrives in the frame of its call.
    std::deque<std::function<void()>> due;
    due.swap(S().answers);
    for (auto& answer : due) answer();
}

void EnsureHook() {
    PlatformState& s = S();
    if (s.hook == 0) s.hook = FrameLoop::AddPhaseHook(FramePhase::Update, "PurchasingPlatform", &DeliverAnswers);
}

void Process(const std::string& transactionId) {
    PlatformState& s = S();
    Transaction* t = FindTransaction(transactionId);
    if (!t || t->completed || !s.listener) return;
    StoreProduct* record = Find(t->product);
    if (!record) {
        Log::Warning(std::string(kTag) + "pending transaction " + transactionId + " of an unregistered product " +
                     t->product + " waits for a later start");
        return;
    }
    RefreshRecord(*record);
    // The record the listener sees names this very transaction.
    StoreProduct view = *record;
    view.transactionID = transactionId;
    const PurchaseProcessingResult result = s.listener->ProcessPurchase(view);
    if (result == PurchaseProcessingResult::Complete) {
        if (Transaction* again = FindTransaction(transactionId)) {
            again->completed = true;
            SaveReceipts();
        }
    }
}

void Approve(const std::string& productId) {
    PlatformState& s = S();
    Transaction t;
    const std::int64_t ticks = DeviceClock::UtcNow().Ticks();
    t.id = "GPA." + std::to_string(ticks) + "-" + std::to_string(s.nextSequence++);
    t.product = productId;
    t.purchaseTicks = ticks;
    s.receipts.push_back(t);
    SaveReceipts();  // before the listener hears of it: a crash now delivers it at the next start
    Process(t.id);
}

void Fail(const std::string& productId, PurchaseFailureReason reason) {
    PlatformState& s = S();
    StoreProduct* record = Find(productId);
    if (!record || !s.listener) return;
    s.listener->OnPurchaseFailed(*record, reason);
}

void Answer(const std::string& productId, PurchasingPlatform::Policy policy) {
    PlatformState& s = S();
    s.inFlight.reset();
    s.awaitingPlayer = false;
    switch (policy.kind) {
        case PurchasingPlatform::Policy::Kind::Approve: Approve(productId); break;
        case PurchasingPlatform::Policy::Kind::Cancel: Fail(productId, PurchaseFailureReason::UserCancelled); break;
        case PurchasingPlatform::Policy::Kind::Fail: Fail(productId, policy.reason); break;
    }
}

class LocalController final : public IStoreController {
public:
    std::vector<const StoreProduct*> Products() const override {
        std::vector<const StoreProduct*> all;
        for (auto& p : S().products) {
            RefreshRecord(*p);
            all.push_back(p.get());
        }
        return all;
    }

    const StoreProduct* WithID(const std::string& id) const override {
        StoreProduct* record = Find(id);
        if (record) RefreshRecord(*record);
        return record;
    }

    void InitiatePurchase(const StoreProduct& product) override {
        PlatformState& s = S();
        const std::string id = product.definition.id;
        StoreProduct* record = Find(id);
        if (!record || !record->availableToPurchase) {
            Later([id] { Fail(id, PurchaseFailureReason::ProductUnavailable); });
            return;
        }
        if (s.inFlight) {
            Later([id] { Fail(id, PurchaseFailureReason::ExistingPurchasePending); });
            return;
        }
        s.inFlight = id;
        if (s.mode == PurchasingPlatform::Mode::Confirm) {
            // The player answers through the sheet; nothing is decided before the next frame.
            Later([] { S().awaitingPlayer = true; });
            return;
        }
        const auto found = s.policies.find(id);
        const PurchasingPlatform::Policy policy = found != s.policies.end() ? found->second : PurchasingPlatform::Policy{};
        Later([id, policy] { Answer(id, policy); });
    }

    void ConfirmPendingPurchase(const StoreProduct& product) override {
        if (!product.transactionID) return;
        if (Transaction* t = FindTransaction(*product.transactionID)) {
            if (!t->completed) {
                t->completed = true;
                SaveReceipts();
            }
        }
    }

    std::optional<SubscriptionInfo> GetSubscriptionInfo(const StoreProduct& product) const override {
        PlatformState& s = S();
        if (product.definition.type != PurchaseProductType::Subscription) return std::nullopt;
        const std::string& id = product.definition.id;
        const auto listing = s.listings.find(id);
        const std::int32_t trialDays = listing != s.listings.end() ? listing->second.freeTrialDays : 0;
        const std::int32_t periodDays = listing != s.listings.end() ? listing->second.periodDays : 0;
        const DateTime now = DeviceClock::UtcNow();
        const auto forced = s.forced.find(id);
        if (forced != s.forced.end()) {
            SubscriptionInfo info;
            const bool expired = forced->second == "expired";
            info.subscribed = expired ? SubscriptionAnswer::False : SubscriptionAnswer::True;
            info.freeTrial = forced->second == "trial" ? SubscriptionAnswer::True : SubscriptionAnswer::False;
            info.expireDate = expired ? now : now.AddDays(forced->second == "trial" ? trialDays : periodDays);
            return info;
        }
        const Transaction* latest = LatestOf(id);
        if (!latest) return std::nullopt;
        const DateTime start(latest->purchaseTicks, DateTimeKind::Utc);
        const DateTime trialEnd = start.AddDays(trialDays);
        const DateTime periodEnd = trialEnd.AddDays(periodDays);
        SubscriptionInfo info;
        if (now < trialEnd) {
            info.subscribed = SubscriptionAnswer::True;
            info.freeTrial = SubscriptionAnswer::True;
            info.expireDate = trialEnd;
        } else {
            info.subscribed = now < periodEnd ? SubscriptionAnswer::True : SubscriptionAnswer::False;
            info.freeTrial = SubscriptionAnswer::False;
            info.expireDate = periodEnd;
        }
        return info;
    }
};

}  // namespace

std::string ReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

std::string ReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

std::optional<PurchaseFailureReason> PurchaseFailureReasonFromName(const std::string& name) {
    for (int i = 0; i <= static_cast<int>(PurchaseFailureReason::Unknown); ++i) {
        const auto reason = static_cast<PurchaseFailureReason>(i);
        if (ReasonName(reason) == name) return reason;
    }
    return std::nullopt;
}

void PurchasingPlatform::SetListing(const std::string& id, ProductListing listing) {
    S().listings[id] = std::move(listing);
}

void PurchasingPlatform::SetMode(Mode mode) {
    S().mode = mode;
}

PurchasingPlatform::Mode PurchasingPlatform::CurrentMode() { return S().mode; }

void PurchasingPlatform::SetPolicy(const std::string& id, Policy policy) {
    S().policies[id] = policy;
}

bool PurchasingPlatform::SetPolicy(const std::string& id, const std::string& text) {
    Policy policy;
    if (text == "approve") {
        policy.kind = Policy::Kind::Approve;
    } else if (text == "cancel") {
        policy.kind = Policy::Kind::Cancel;
    } else if (text.rfind("fail:", 0) == 0) {
        const auto reason = PurchaseFailureReasonFromName(text.substr(5));
        if (!reason) return false;
        policy.kind = Policy::Kind::Fail;
        policy.reason = *reason;
    } else {
        return false;
    }
    SetPolicy(id, policy);
    return true;
}

void PurchasingPlatform::FailInitialization(std::optional<InitializationFailureReason> reason) {
    S().initFailure = reason;
}

void PurchasingPlatform::ForceSubscription(const std::string& id, std::optional<std::string> state) {
    if (state) {
        S().forced[id] = *state;
    } else {
        S().forced.erase(id);
    }
}

void PurchasingPlatform::LoadSettings() {
    const auto path = DocumentFolder::FilePath("sdk.json");
    if (!path) return;
    std::ifstream in(*path);
    if (!in) return;
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        Log::Warning(std::string(kTag) + "sdk.json is not readable JSON, the store keeps its defaults: " + e.what());
        return;
    }
    if (!json.is_object() || !json.contains("store")) return;
    const nlohmann::json& store = json["store"];
    if (!store.is_object()) {
        Log::Warning(std::string(kTag) + "sdk.json: \"store\" is not an object");
        return;
    }
    if (store.contains("policies") && store["policies"].is_object()) {
        for (const auto& [id, value] : store["policies"].items()) {
            if (!value.is_string() || !SetPolicy(id, value.get<std::string>())) {
                Log::Warning(std::string(kTag) + "sdk.json: bad policy for " + id + ", approve stands");
            }
        }
    }
    if (store.contains("initFailure") && store["initFailure"].is_string()) {
        const std::string name = store["initFailure"].get<std::string>();
        bool known = false;
        for (int i = 0; i <= 2; ++i) {
            const auto reason = static_cast<InitializationFailureReason>(i);
            if (ReasonName(reason) == name) {
                FailInitialization(reason);
                known = true;
            }
        }
        if (!known) Log::Warning(std::string(kTag) + "sdk.json: unknown initFailure " + name);
    }
    if (store.contains("subscriptions") && store["subscriptions"].is_object()) {
        for (const auto& [id, value] : store["subscriptions"].items()) {
            const std::string state = value.is_string() ? value.get<std::string>() : std::string();
            if (state == "subscribed" || state == "trial" || state == "expired") {
                ForceSubscription(id, state);
            } else {
                Log::Warning(std::string(kTag) + "sdk.json: bad subscription state for " + id);
            }
        }
    }
}

void PurchasingPlatform::Initialize(std::vector<ProductDefinition> products, IStoreListener* listener) {
    PlatformState& s = S();
    if (s.initializing || s.initialized) {
        Log::Error(std::string(kTag) + "already initialised");
        return;
    }
    s.initializing = true;
    s.listener = listener;
    s.products.clear();
    LoadReceipts();
    for (ProductDefinition& definition : products) {
        auto record = std::make_unique<StoreProduct>();
        record->storeSpecificId = definition.id;
        for (const auto& [store, storeId] : definition.storeIds) {
            if (store == "GooglePlay" && !storeId.empty()) record->storeSpecificId = storeId;
        }
        const auto listing = s.listings.find(definition.id);
        ProductListing data;
        if (listing != s.listings.end()) {
            data = listing->second;
        } else {
            Log::Warning(std::string(kTag) + "no listing for " + definition.id + ": it sells at $0.99");
            data.title = definition.id;
        }
        record->metadata.localizedPrice = data.price;
        record->metadata.localizedPriceString = PriceText(data.price);
        record->metadata.localizedTitle = data.title;
        record->metadata.localizedDescription = data.description;
        record->definition = std::move(definition);
        RefreshRecord(*record);
        s.products.push_back(std::move(record));
    }
    if (!s.controller) s.controller = std::make_unique<LocalController>();
    EnsureHook();
    Later([] {
        PlatformState& st = S();
        st.initializing = false;
        if (!st.listener) return;
        if (st.initFailure) {
            st.listener->OnInitializeFailed(*st.initFailure);
            return;
        }
        st.initialized = true;
        st.listener->OnInitialized(*st.controller);
        // Asked for again: every purchase the app has not answered complete yet.
        std::vector<std::string> pending;
        for (const Transaction& t : st.receipts) {
            if (!t.completed) pending.push_back(t.id);
        }
        for (const std::string& id : pending) Process(id);
    });
}

bool PurchasingPlatform::Initialized() { return S().initialized; }

IStoreController* PurchasingPlatform::Controller() { return S().initialized ? S().controller.get() : nullptr; }

std::optional<PurchasingPlatform::PendingConfirmation> PurchasingPlatform::AwaitingConfirmation() {
    PlatformState& s = S();
    if (!s.awaitingPlayer || !s.inFlight) return std::nullopt;
    const StoreProduct* record = Find(*s.inFlight);
    if (!record) return std::nullopt;
    return PendingConfirmation{record->definition.id, record->metadata.localizedTitle,
                               record->metadata.localizedPriceString};
}

void PurchasingPlatform::Confirm(bool buy) {
    PlatformState& s = S();
    if (!s.awaitingPlayer || !s.inFlight) return;
    const std::string id = *s.inFlight;
    s.awaitingPlayer = false;
    Policy policy;
    policy.kind = buy ? Policy::Kind::Approve : Policy::Kind::Cancel;
    // The sheet closes now; the store hears the answer in the next frame, as from a real store.
    Later([id, policy] { Answer(id, policy); });
}

std::string PurchasingPlatform::ReceiptsPath() { return ReceiptsFile().string(); }

const Engine::StaticState PurchasingPlatform::staticState{"PurchasingPlatform", [] {
    PlatformState& s = S();
    if (s.hook != 0) FrameLoop::RemovePhaseHook(s.hook);
    s.hook = 0;
    s.listings.clear();
    s.mode = Mode::Auto;
    s.policies.clear();
    s.initFailure.reset();
    s.forced.clear();
    s.listener = nullptr;
    s.products.clear();
    s.initializing = false;
    s.initialized = false;
    s.answers.clear();
    s.inFlight.reset();
    s.awaitingPlayer = false;
    s.receipts.clear();
    s.receiptsLoaded = false;
    s.nextSequence = 1;
}, Engine::StaticState::Owner::Engine};

}  // namespace Engine::Sdk
