/*
 * Turns game moments into named events and hands them to the registered analytics clients.
 * Catalogue operations build a name and parameters and mostly end in the masked LogEvent, which
 * walks the registry and sends to the selected clients that are ready; progress, currency,
 * purchase and consent calls walk the registry themselves under their own rules. The registry is
 * built on first use and lives, like the static fields, until the state reset at the end of the
 * file clears it. Initialize starts the clients and each one reports back through OnInitialized,
 * which counts the reports. Play time grows from resume to pause, and level time grows through
 * Update while a level is tracked.
 */
#include "services/analytics/Analytics.h"

#include <memory>
#include <stdexcept>

#include "economy/items/AbstractBooster.h"
#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/items/UpgradableManager.h"
#include "economy/settings/Settings.h"
#include "economy/time/TimeUtils.h"
#include "economy/world/World.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/analytics/AbstractAnalytics.h"
#include "services/analytics/AnalyticsClients.h"
#include "services/bridge/Utils.h"
#include "services/executors/Executor.h"
#include "services/offers/ProductOffer.h"
#include "services/store/Inventory.h"

namespace {

// Both keys name values kept on the device. Renaming one makes existing installs look new: play
// time starts again from 0, or the install time is replaced by the current one.
constexpr const char* kInstallTimeKey = "AnalyticsInstallTime";
constexpr const char* kTimePlayedKey = "AnalyticsTimePlayed";

using Flags = Analytics::ClientFlags;

// The first list owns the clients and the second only points at them. Growth of the owning list
// moves the pointers but not the client objects, so the raw pointers stay valid for the life of
// the registry.
struct Registry {
    std::vector<std::unique_ptr<Vesk::AbstractAnalytics>> owned;
    std::vector<std::pair<Flags, Vesk::AbstractAnalytics*>> clients;

    // Clients are visited in the order of the Add calls, so moving a call changes who sees a
    // shared data map first.
    template <class TClient>
    void Add(Flags flag) {
        owned.push_back(std::make_unique<TClient>());
        clients.emplace_back(flag, owned.back().get());
    }
};

// A static inside the function is built at the first call, so use from another static's
// construction does not depend on initialisation order.
std::unique_ptr<Registry>& RegistrySlot() {
    static std::unique_ptr<Registry> registry;
    return registry;
}

// One shared bit is enough. Mask 23 is 16 + 4 + 2 + 1, so flag 16 is selected and flag 64 is not;
// mask 0 selects no client.
bool Selected(Flags mask, Flags flag) { return (static_cast<std::int32_t>(mask) & static_cast<std::int32_t>(flag)) != 0; }

std::string ValueText(std::optional<float> value) { return value ? Engine::Format("{0}", *value) : std::string(); }

// Changes only A to Z by arithmetic, so the event names do not vary with the device's locale.
std::string Lower(Mediation::RewardType type) {
    std::string name = Engine::Enums::Text(type);
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

void AdEvent(const std::string& name) { Analytics::LogEvent(Analytics::DefaultAdFlags, name); }

// Without a context no data map is sent at all; a context that is present but empty still sends
// the "context" key.
void InterstitialEvent(const char* name, const std::optional<std::string>& context) {
    if (context) {
        Analytics::LogEvent(Analytics::DefaultAdFlags, name, "context", *context);
    } else {
        Analytics::LogEvent(Analytics::DefaultAdFlags, name);
    }
}

// Both a null manager and a manager without a world end in the exception. Callers rely on this:
// once it has returned, the manager they passed is known not to be null and may be dereferenced.
const Vesk::World& WorldOf(const Vesk::UpgradableManager* manager, const char* what) {
    const Vesk::World* world = manager ? manager->World().Get() : nullptr;
    if (!world) throw std::logic_error(std::string(what) + " has no world: its event has no name");
    return *world;
}

// A null offer still writes the log line, with an empty name, but sends no event. An offer named
// "summer" with suffix "_shown" sends "summer_shown".
void OfferEvent(const char* tag, const ProductOffer* offer, const char* suffix) {
    const std::string name = offer ? offer->analyticsName : std::string();
    Analytics::Log(tag, "{0}", name);
    if (offer) Analytics::LogEvent(Analytics::Masks, name + suffix);
}

}  // namespace

// Registry.

const std::vector<std::pair<Flags, Vesk::AbstractAnalytics*>>& Analytics::Clients() {
    // After a state reset the next call builds new clients, so references and client pointers
    // obtained before the reset must not be kept.
    std::unique_ptr<Registry>& registry = RegistrySlot();
    if (!registry) {
        registry = std::make_unique<Registry>();
        registry->Add<Vesk::FacebookAnalytics>(ClientFlags::Facebook);
        registry->Add<Vesk::GAAnalytics>(ClientFlags::GameAnalytics);
        registry->Add<Vesk::AppsflyerAnalytics>(ClientFlags::Appsflyer);
        registry->Add<Vesk::FirebaseAnalytics>(ClientFlags::Firebase);
    }
    return registry->clients;
}

// Compares whole values, not bits: a combined mask such as All finds nothing, and neither does a
// flag that has no client.
Vesk::AbstractAnalytics* Analytics::GetClient(ClientFlags flag) {
    for (const auto& [clientFlag, client] : Clients()) {
        if (clientFlag == flag) return client;
    }
    return nullptr;
}

// Lifecycle.

void Analytics::Initialize(bool update, std::function<void()> callback) {
    if (isInitialized) {
        Engine::Log::Error("Analytics already initialized");
        return;
    }
    // Stored before any client starts, because a client may report from inside its own Initialize
    // and the last report consumes the callback. The registry is complete by then too, so the
    // reports are counted against the full number of clients.
    initCompleteCallback = std::move(callback);
    InstallTimeTicks();
    lastResumeSeconds = TimeUtils::CurrentSeconds();
    const auto& clients = Clients();
    std::string names;
    for (const auto& entry : clients) names += (names.empty() ? "" : ", ") + entry.second->Name();
    Log("Initialize", "Initializing with {0} clients: {1}", static_cast<std::int32_t>(clients.size()), names);
    for (const auto& entry : clients) entry.second->Initialize(&Analytics::OnInitialized);
    if (update) {
        // The executor is needed only for the repeating update. This check comes after the clients
        // have been started, so its exception does not undo their start.
        Executor* executor = Executor::Instance();
        if (!executor) throw std::logic_error("Analytics updates run on the executor, and there is none");
        executor->ScheduleRepeat([](float seconds) { Analytics::Update(seconds); }, 1.0f, true);
    }
}

// Runs once per report, in whatever order the clients finish. With four clients the fourth report
// completes the start; a fifth would only raise the count, since 5 no longer equals 4.
void Analytics::OnInitialized(Vesk::AbstractAnalytics* client) {
    ++initializedCount;
    const auto count = static_cast<std::int32_t>(Clients().size());
    Log("OnInitialized", "{0} initialized ({1}/{2})", client->Name(), initializedCount, count);
    if (initializedCount == count) {
        // The callback is moved out and the field cleared before the call, so it is released
        // afterwards and cannot run twice. It runs before the flag is set, so code inside it still
        // sees IsInitialized as false.
        std::function<void()> callback = std::move(initCompleteCallback);
        initCompleteCallback = nullptr;
        if (callback) callback();
        isInitialized = true;
        Log("Analytics", "Complete Initialize!");
    }
}

void Analytics::Update(float seconds) {
    // Tests whether a level is set, not whether its id has text: a level started with an empty id
    // gathers time too.
    if (trackingLevel) levelPlayedTime += seconds;
}

void Analytics::OnApplicationPause() {
    // The start value 0 means no foreground period has begun, so a pause before Initialize or a
    // resume adds nothing. A resume at 1000 and a pause at 1060 add 60 seconds. The start is not
    // moved here, so a resume is expected between two pauses.
    if (lastResumeSeconds > 1.0) {
        const double period = TimeUtils::CurrentSeconds() - lastResumeSeconds;
        // A clock set back during the period would take play time away: such a period counts as
        // nothing.
        if (period >= 0.0) {
            SetTimePlayedSeconds(TimePlayedSeconds() + static_cast<float>(period));
            Engine::Log::Info(Engine::Format("[Analytics] Application active for {0} seconds. Accumulative time play {1}",
                                             period, TimePlayedSeconds()));
        }
    }
    // Clients are told after the play time is stored, so one that reads it during the notice gets
    // the total with this period included.
    for (const auto& entry : Clients()) entry.second->OnApplicationPause();
}

void Analytics::OnApplicationResume() {
    lastResumeSeconds = TimeUtils::CurrentSeconds();
    for (const auto& entry : Clients()) entry.second->OnApplicationResume();
}

// Consent goes to every client without a mask or a readiness test, so a client that is still
// starting learns of it as well.
void Analytics::GrantGdpr() {
    for (const auto& entry : Clients()) entry.second->GrantGdpr();
}

void Analytics::RevokeGdpr() {
    for (const auto& entry : Clients()) entry.second->RevokeGdpr();
}

// Play time and install time.

float Analytics::TimePlayedSeconds() {
    if (!timePlayedSeconds) timePlayedSeconds = Engine::PlayerPrefs::GetFloat(kTimePlayedKey, 0.0f);
    return *timePlayedSeconds;
}

// Cache and preference are written together; writing the preference elsewhere would go unnoticed,
// because the getter reads it only while the cache is empty.
void Analytics::SetTimePlayedSeconds(float seconds) {
    timePlayedSeconds = seconds;
    Engine::PlayerPrefs::SetFloat(kTimePlayedKey, seconds);
}

std::int64_t Analytics::InstallTimeTicks() {
    if (!installTimeTicks) {
        std::int64_t stored = Vesk::Settings::PrefsGetLong(kInstallTimeKey, -1);
        // The default of -1 lets a missing value take the same path as a stored 0 or negative one.
        // The new time is flushed at once, so a process that ends soon after its first launch does
        // not lose it.
        if (stored <= 0) {
            stored = TimeUtils::CurrentTicks();
            Vesk::Settings::PrefsSetLong(kInstallTimeKey, stored);
            Engine::PlayerPrefs::Save();
        }
        installTimeTicks = stored;
    }
    return *installTimeTicks;
}

float Analytics::HoursSinceInstall() {
    // On a new install this call also stores the install time, and the result is about 0.
    return static_cast<float>(TimeUtils::TimespanHours(TimeUtils::CurrentTicks(), InstallTimeTicks()));
}

// Generic events.

void Analytics::LogEvent(ClientFlags mask, std::string_view name, std::optional<float> value, Data* data) {
    // The parameter overloads below end here. The line is written before the mask is applied, so
    // it appears even when no client is selected.
    Log("LogEvent", "({0}, {1}, {2})", std::string(name), ValueText(value),
        data ? Vesk::Utils::ToJsonString(*data) : std::string("null"));
    const std::string eventName(name);
    for (const auto& [flag, client] : Clients()) {
        if (!Selected(mask, flag)) continue;
        if (client->Ready()) {
            // The map is shared along the registry, so a key added by one client is seen by those
            // after it: Firebase, the last, receives what Appsflyer added, while Facebook and
            // GameAnalytics have already been served.
            client->LogEvent(eventName, value, data);
        } else {
            Engine::Log::Error(Engine::Format("Analytics.LogEvent({0}). {1} is not ready", eventName, client->Name()));
        }
    }
}

// Uses a map of its own, so changes made by clients do not reach the caller.
void Analytics::LogEvent(ClientFlags mask, std::string_view name, const std::string& key, const std::string& value) {
    Data data;
    data[key] = value;
    LogEvent(mask, name, std::nullopt, &data);
}

void Analytics::LogEvent(std::string_view name, std::optional<float> value, Data* data) {
    LogEvent(ClientFlags::All, name, value, data);
}

void Analytics::LogEvent(std::string_view name, const std::string& key, const std::string& value) {
    LogEvent(ClientFlags::All, name, key, value);
}

// Quieter than the other form: it writes no log line, and a selected client that is not ready is
// passed over without an error line.
void Analytics::LogEvent(ClientFlags mask, std::string_view name, const std::string& label) {
    const std::string eventName(name);
    for (const auto& [flag, client] : Clients()) {
        if (Selected(mask, flag) && client->Ready()) client->LogEvent(eventName, label);
    }
}

// Takes no mask and does not test readiness; each client decides for itself what to do with the
// progress.
void Analytics::LogProgress(ProgressStatus status, const IProgress& progress, std::optional<std::int32_t> score) {
    for (const auto& entry : Clients()) entry.second->LogProgress(status, progress, score);
}

// Applies the mask but not the readiness test, so a client may get this call before it has
// reported ready. The same holds for LogSpendCurrency.
void Analytics::LogEarnCurrency(const std::string& currency, std::int32_t amount, const std::string& type,
                                const std::string& id, ClientFlags flags) {
    for (const auto& [flag, client] : Clients()) {
        if (Selected(flags, flag)) client->LogEarnCurrency(currency, amount, type, id);
    }
}

void Analytics::LogSpendCurrency(const std::string& currency, std::int32_t amount, const std::string& type,
                                 const std::string& id, ClientFlags flags) {
    for (const auto& [flag, client] : Clients()) {
        if (Selected(flags, flag)) client->LogSpendCurrency(currency, amount, type, id);
    }
}

// Advert events.

void Analytics::OnVideoAttempt(Mediation::RewardType) { AdEvent("rewarded_attempt"); }

// Sends two events, one with the reward type in its name and one without, so a total over all
// types needs no summing. A type whose text is "None" gives "rewarded_none_started".
void Analytics::OnVideoShown(Mediation::RewardType type) {
    AdEvent("rewarded_" + Lower(type) + "_started");
    AdEvent("rewarded_started");
}

void Analytics::OnVideoClicked(Mediation::RewardType type) {
    AdEvent("rewarded_" + Lower(type) + "_clicked");
    AdEvent("rewarded_clicked");
}

// The suffix "_shown" marks a video watched to completion; the start of the video is "_started".
// The reward count is not sent.
void Analytics::OnVideoCompleted(Mediation::RewardType type, std::int32_t) {
    AdEvent("rewarded_" + Lower(type) + "_shown");
    AdEvent("rewarded_shown");
}

// These three outcomes can be reported like the others but send no event.
void Analytics::OnVideoError(Mediation::RewardType) {}
void Analytics::OnVideoNotComplete(Mediation::RewardType) {}
void Analytics::OnNoVideoFilled(Mediation::RewardType) {}

void Analytics::OnInterstitialStarted(const std::optional<std::string>& context) {
    InterstitialEvent("interstitial_started", context);
}
void Analytics::OnInterstitialFinished(const std::optional<std::string>& context) {
    InterstitialEvent("interstitial_finished", context);
}
void Analytics::OnInterstitialClicked(const std::optional<std::string>& context) {
    InterstitialEvent("interstitial_clicked", context);
}

// Game moments.

std::string Analytics::Code(std::int32_t zeroBasedIndex) { return Engine::Format("{0:00}", zeroBasedIndex + 1); }

void Analytics::OnAspectUnlocked(const Aspect& aspect) {
    Log("OnAspectUnlocked", "{0}", aspect.Index());
    // Looked up before the name is built, because the world's index is its first code.
    const Vesk::World& world = WorldOf(&aspect, "An aspect");
    LogEvent(Masks, "aspect_" + Code(world.Index()) + Code(aspect.Index()));
}

void Analytics::OnLivingItemUnlocked(const LivingItem& item) {
    Log("OnLivingItemUnlocked", "{0}", item.Index());
    const auto* life = dynamic_cast<const LivingLife*>(item.Manager().Get());
    // The cast gives null when the manager is of another type; WorldOf then throws, which is why
    // the item list may be read through the pointer only after this line.
    const Vesk::World& world = WorldOf(life, "A living item");
    // Thins out the events: of 12 items only indices 4, 9 and the last, 11, are sent. In the first
    // world index 4 gives "living_item_0105".
    const bool fifth = (item.Index() + 1) % 5 == 0;
    const bool last = item.Index() == static_cast<std::int32_t>(life->SortedItems().size()) - 1;
    if (fifth || last) LogEvent(Masks, "living_item_" + Code(world.Index()) + Code(item.Index()));
}

void Analytics::OnGeneratorUnlocked(const Generator& generator) {
    Log("OnGeneratorUnlocked", "{0}", generator.Index());
    const Aspect* aspect = generator.Aspect();
    const Vesk::World& world = WorldOf(aspect, "A generator");
    // Like the item event, this one needs WorldOf first as its null check. Only a generator with
    // evolveVisual set or the last of its aspect is sent: index 4 of 5, in the first aspect of the
    // second world, gives "generator_020105".
    const bool last = generator.Index() == static_cast<std::int32_t>(aspect->generators.size()) - 1;
    if (generator.evolveVisual || last) {
        LogEvent(Masks, "generator_" + Code(world.Index()) + Code(aspect->Index()) + Code(generator.Index()));
    }
}

void Analytics::OnGeneratorUpgraded(const Generator& generator) {
    Log("OnGeneratorUpgraded", "{0}", generator.Index());
    const Aspect* aspect = generator.Aspect();
    const Vesk::World& world = WorldOf(aspect, "A generator");
    // Testing the upgraded generator first avoids the walk for most upgrades. The event goes out
    // when the last generator of the aspect reaches its maximum; empty references do not hold it
    // back. Nothing records that it was sent, so another call in that state sends it again.
    if (!generator.MaxUpgraded()) return;
    for (const Engine::Ref<Generator>& other : aspect->generators) {
        if (other && !other->MaxUpgraded()) return;
    }
    LogEvent(Masks, "finish_aspect_" + Code(world.Index()) + Code(aspect->Index()));
}

void Analytics::OnUnlockWorld(const Vesk::World& world) {
    Log("OnUnlockWorld", "{0}", world.Index());
    // The world at index 0 sends nothing. The others share one name without a world code, so the
    // event does not tell which of them was unlocked.
    if (world.Index() > 0) LogEvent(Masks, "unlock_rozoz");
}

// Does not test what kind of booster it gets; the choice lies with the caller.
void Analytics::OnPremiumBoosterUpgraded(const AbstractBooster& booster) {
    Log("OnPremiumBoosterUpgraded", "{0}", booster.name());
    const Vesk::World& world = WorldOf(booster.Manager().Get(), "A booster");
    LogEvent(Masks, "premium_booster_" + Code(world.Index()) + Code(booster.Index()));
}

void Analytics::OnGameModeConfigured(bool oldUser, bool error, std::int32_t gameMode) {
    Log("OnGameModeConfigured", "Old User: {0}, Error: {1}", oldUser, error);
    // An old user is reported as "-1" whatever gameMode holds; a new user in mode 2 as "2". The
    // error flag goes only into the log line.
    const std::string mode = oldUser ? "-1" : std::to_string(gameMode);
    // Set directly on the SDK, outside the registry and its readiness test; the event below goes
    // to Facebook alone.
    Engine::Sdk::GameAnalyticsSdk::SetCustomDimension01(mode);
    LogEvent(ClientFlags::Facebook, "game_mode", "mode", mode);
}

void Analytics::OnReceivedDailyReward(std::int32_t count) {
    Log("OnReceivedDailyReward", "{0}", count);
    // The daily count is a parameter under one fixed name, whereas the weekly event carries it in
    // the name: 3 gives "sub_weekly_reward_3".
    LogEvent(ClientFlags::All, "sub_daily_reward", "count", std::to_string(count));
}

void Analytics::OnReceivedWeeklyReward(std::int32_t count) {
    Log("OnReceivedWeeklyReward", "{0}", count);
    LogEvent(ClientFlags::All, Engine::Format("sub_weekly_reward_{0}", count));
}

void Analytics::OnOfferStarted(const ProductOffer* offer) { OfferEvent("OnOfferStarted", offer, "_started"); }
void Analytics::OnOfferShown(const ProductOffer* offer) { OfferEvent("OnOfferShown", offer, "_shown"); }
void Analytics::OnOfferPurchased(const ProductOffer* offer) { OfferEvent("OnOfferPurchased", offer, "_purchased"); }

void Analytics::OnStarterPackAction(std::string_view action) {
    Log("OnStarterPackAction", "{0}", std::string(action));
    LogEvent(Masks, "starter_pack_" + std::string(action));
}

void Analytics::LogCompletedRegistration(const std::string& method) {
    LogEvent(ClientFlags::All, "Completed Registration", "method", method);
}

void Analytics::LogCompletedTutorial(const std::string& step) {
    LogEvent(ClientFlags::All, "Completed Tutorial", "step", step);
}

void Analytics::LogUnlockAchievement(const std::string& id, const std::string& description, std::int32_t stars) {
    Data data;
    data["achievement"] = id;
    data["description"] = description;
    data["stars"] = std::to_string(stars);
    LogEvent(ClientFlags::All, "Unlock Achievement", std::nullopt, &data);
}

// The price goes only into the data as text, and the event's numeric value stays empty.
// LogPurchaseCanceled uses the same two keys, so both events can be compared by id.
void Analytics::LogInitiatedCheckout(const std::string& contentId, float price, ClientFlags flags) {
    Data data;
    data["id"] = contentId;
    data["price"] = Engine::Format("{0}", price);
    LogEvent(flags, "Initiated Checkout", std::nullopt, &data);
}

void Analytics::LogPurchaseCanceled(const std::string& contentId, float price, ClientFlags flags) {
    Data data;
    data["id"] = contentId;
    data["price"] = Engine::Format("{0}", price);
    LogEvent(flags, "Purchase Cancelled", std::nullopt, &data);
}

// Level tracking.

void Analytics::LogLevel(std::string_view name, const std::string& levelId, Data* data, ClientFlags flags,
                         std::optional<float> value) {
    // Stands in when the caller gives no map, and lives until the event is sent. A map from the
    // caller is changed: its "level" entry is set to this id, replacing an earlier one.
    Data local;
    if (!data) data = &local;
    (*data)["level"] = levelId;
    LogEvent(flags, name, value, data);
}

void Analytics::LogLevelStart(const std::string& levelId, Data* data, ClientFlags flags) {
    LogLevel("Level Started", levelId, data, flags);
}
// The only one of the four level events with a numeric value, the play time in seconds.
void Analytics::LogLevelAchieved(const std::string& levelId, Data* data, ClientFlags flags, float playTime) {
    LogLevel("Level Achieved", levelId, data, flags, playTime);
}
void Analytics::LogLevelInterupted(const std::string& levelId, Data* data, ClientFlags flags) {
    LogLevel("Level Interupted", levelId, data, flags);
}
void Analytics::LogLevelFailed(const std::string& levelId, Data* data, ClientFlags flags) {
    LogLevel("Level Failed", levelId, data, flags);
}

void Analytics::OnLevelStarted(const std::string& levelId, Data* data, ClientFlags flags) {
    Log("OnLevelStart", "{0}", levelId);
    // Starting over a tracked level is reported but not refused: the new level replaces the old
    // one, for which no closing event is sent. The check must come before the assignment below,
    // which overwrites the old id.
    if (trackingLevel) Error("Analytics.OnLevelStarted", "Currently tracking {0}, while {1} starts", *trackingLevel, levelId);
    if (!levelId.empty()) LogLevelStart(levelId, data, flags);
    // Set for an empty id as well: no event is sent then, but tracking and the time count still
    // begin.
    trackingLevel = levelId;
    levelPlayedTime = 0.0f;
}

namespace {
// Only compares and logs; clearing the tracked level is left to the callers. An empty id is
// accepted as ending whatever is tracked. A non-empty id is reported when it differs, and also
// when nothing is tracked.
void EndLevel(const char* tag, const std::string& levelId, const std::optional<std::string>& tracked) {
    if (!levelId.empty() && levelId != tracked.value_or(std::string())) {
        Analytics::Error(tag, "Currently Tracking {0}, while passed {1}", tracked.value_or(std::string()), levelId);
    }
}
}  // namespace

void Analytics::OnLevelInterupted(const std::string& levelId, Data* data, ClientFlags flags) {
    Log("OnLevelInterupted", "{0}", levelId);
    // The event is sent before the comparison, so it goes out under the given id even when another
    // level is tracked. The failed and passed variants keep the same order.
    if (!levelId.empty()) LogLevelInterupted(levelId, data, flags);
    EndLevel("OnLevelInterupted", levelId, trackingLevel);
    trackingLevel.reset();
}

void Analytics::OnLevelFailed(const std::string& levelId, Data* data, ClientFlags flags) {
    Log("OnLevelFailed", "{0}", levelId);
    if (!levelId.empty()) LogLevelFailed(levelId, data, flags);
    EndLevel("OnLevelFailed", levelId, trackingLevel);
    trackingLevel.reset();
}

void Analytics::OnLevelPassed(const std::string& levelId, Data* data, ClientFlags flags) {
    Log("OnLevelPassed", "{0}, play time {1}", levelId, levelPlayedTime);
    // The time is that of the tracked level, whichever id is given. It grows only through Update,
    // so without updates it stays 0. It is not cleared here and can be read until the next start.
    if (!levelId.empty()) LogLevelAchieved(levelId, data, flags, levelPlayedTime);
    EndLevel("OnLevelPassed", levelId, trackingLevel);
    trackingLevel.reset();
}

// The flags limit only the level event; the progress call after it reaches every client. The same
// goes for the failed and passed forms.
void Analytics::OnLevelStarted(const ILevel& level, Data* data, ClientFlags flags) {
    OnLevelStarted(level.AnalyticsID(), data, flags);
    LogProgress(ProgressStatus::Start, level, std::nullopt);
}

void Analytics::OnLevelFailed(const ILevel& level, Data* data, ClientFlags flags) {
    OnLevelFailed(level.AnalyticsID(), data, flags);
    LogProgress(ProgressStatus::Fail, level, std::nullopt);
}

void Analytics::OnLevelPassed(const ILevel& level, Data* data, ClientFlags flags) {
    OnLevelPassed(level.AnalyticsID(), data, flags);
    LogProgress(ProgressStatus::Complete, level, std::nullopt);
}

// Each mutable static of the class must be given its start value here, so a new field needs a line
// too. Destroying the registry destroys the clients. The stored preferences are left alone, so
// play time and install time are read back on next use.
const Engine::StaticState Analytics::staticState{"Analytics", [] {
    RegistrySlot().reset();
    isInitialized = false;
    initCompleteCallback = nullptr;
    initializedCount = 0;
    lastResumeSeconds = 0.0;
    timePlayedSeconds.reset();
    installTimeTicks.reset();
    trackingLevel.reset();
    levelPlayedTime = 0.0f;
}};

void Analytics::LogPurchased(const Engine::Sdk::StoreProduct& product) {
    for (const auto& entry : Clients()) {
        Vesk::AbstractAnalytics* client = entry.second;
        if (!client->Ready()) {
            Engine::Log::Error(Engine::Format("Analytics.LogPurchased(). {0} is not ready", client->Name()));
            // Goes on to the next client, so one that is not ready does not keep the purchase from
            // the rest.
            continue;
        }
        client->LogPurchased(product);
    }
}

void Analytics::OnBuySubscription(const Engine::Sdk::StoreProduct& product) {
    Inventory* inventory = Inventory::Instance();
    const Inventory::Product* item = inventory ? inventory->Find(product.definition.id) : nullptr;
    // Without an inventory, or for an id it does not hold, the call ends before its log line.
    if (!item) return;
    Log("OnBuySubscription", "{0}/{1}/{2}", item->ID(), item->Subscribed(), item->FreeTrial());
    if (!item->SubscriptionInfo() || !item->Subscribed() || item->FreeTrial()) return;
    std::string revenue = Engine::Format("{0}", product.metadata.localizedPrice);
    // The revenue must have a point as decimal mark: "4,99" becomes "4.99".
    for (char& c : revenue) {
        if (c == ',') c = '.';
    }
    Data data;
    data["af_currency"] = product.metadata.isoCurrencyCode;
    data["af_revenue"] = revenue;
    // This is the store's own id; the inventory lookup above uses the id from the product
    // definition.
    data["af_content_id"] = product.storeSpecificId;
    data["renewal"] = "true";
    if (auto* client = GetClient<Vesk::AppsflyerAnalytics>()) client->LogEvent("af_subscribe", std::nullopt, &data);
}
