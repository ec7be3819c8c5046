/*
 * Runs a small state machine from a late-update hook: Initialize puts it in Waiting, and Tick then
 * sets the other SDKs up, raises one event and later the other. All of it works on one State
 * object without a lock, so the calls belong on the main thread. Settings must be configured
 * before the delay ends to affect the set-up. Remote values are looked up afresh at each question,
 * and tracking requests share the same hook but do not depend on Initialize.
 */
#include "platform/sdk/PublisherSdk.h"

#include <cmath>
#include <exception>
#include <fstream>
#include <limits>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"
#include "platform/native/BuildInfo.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/sdk/AnalyticsPlatformSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"

ENGINE_REFLECT(Engine::Sdk::RemoteConfigValue) {
    ENGINE_SERIALIZE_FIELD(key);
    ENGINE_SERIALIZE_FIELD(value);
    reflect.Factory();
}

ENGINE_REFLECT(Engine::Sdk::RemoteConfig) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(values);
    reflect.Factory();
}

namespace Engine::Sdk {

namespace {

// The steps are passed in this order and only Tick moves beyond Waiting. Scripted runs stay in
// Idle.
enum class Step { Idle, Waiting, FirstRaised, Done };

struct State {
    PublisherSettings settings;
    bool scripted = false;
    bool initialized = false;
    bool setUp = false;
    Step step = Step::Idle;
    bool started = false;       // the first frame after Initialize has been seen
    double startedAt = 0.0;     // real time of that frame
    double firstRaisedAt = 0.0;
    // 0 means that no hook is registered; EnsureHook and the reset both rely on it.
    std::uint64_t hook = 0;
    std::vector<std::function<void(TrackingStatus)>> trackingCallbacks;
    // The frame of the first request in the waiting batch.
    std::int64_t trackingFrame = 0;
    Event<bool, std::int32_t> loaded;
    Event<> ready;
};

State& S() {
    static State state;
    return state;
}

void Info(const std::string& text) { Log::Info("[Publisher] " + text); }
void Warn(const std::string& text) { Log::Warning("[Publisher] " + text); }

// Catches what a handler throws, so that the exception does not leave Tick and the state machine
// can go on to its next step.
template <class... A>
void Raise(const char* name, Event<A...>& event, A... args) {
    try {
        event.Invoke(args...);
    } catch (const std::exception& e) {
        Log::Error(std::string("[Publisher] ") + name + " handler failed: " + e.what());
    }
}

void RaiseLoaded() {
    const State& s = S();
    const bool success = s.settings.fetchError == 0;
    Info(success ? "remote configuration fetched" : "remote configuration fetch failed: " + std::to_string(s.settings.fetchError));
    Raise<bool, std::int32_t>("Loaded", S().loaded, success, s.settings.fetchError);
}

void RaiseReady() {
    Info("ready");
    Raise<>("Ready", S().ready);
}

void RaiseInOrder(bool first) {
    const bool loadedFirst = S().settings.order == PublisherOrder::LoadedThenReady;
    // Called with true for the first event and false for the second. With ReadyThenLoaded,
    // loadedFirst is false, so true raises Ready and false raises Loaded; with LoadedThenReady it
    // is the other way round.
    if (first == loadedFirst) {
        RaiseLoaded();
    } else {
        RaiseReady();
    }
}

void SetUpSdks() {
    State& s = S();
    if (s.settings.adNetwork) AdNetwork::Start(*s.settings.adNetwork);
    SocialSdk::SetInitialized(true);
    std::vector<std::string> builds = GameAnalyticsSdk::BuildVersions();
    // A list the app has set beforehand is kept. The list is written back in either case, so the
    // sink gets a "builds" record at each set-up.
    if (builds.empty()) builds.emplace_back(BuildInfo::VersionName);
    GameAnalyticsSdk::SetBuildVersions(std::move(builds));
    AttributionSdk::Start();
    AnalyticsPlatformSdk::SetInitializedByPublisher(true);
    s.setUp = true;
    Info("the ad network, social, game-analytics, attribution and analytics SDKs are set up");
}

void Tick() {
    State& s = S();
    const double now = Time::realtimeSinceStartupAsDouble();
    // A request made in frame 10 is not answered by that frame's own late update but by the one in
    // frame 11.
    if (!s.trackingCallbacks.empty() && Time::frameCount() > s.trackingFrame) {
        // The batch is taken out before the callbacks run. A callback that asks again therefore
        // starts a new batch for a later frame and does not change the list being walked.
        auto callbacks = std::move(s.trackingCallbacks);
        s.trackingCallbacks.clear();
        for (auto& callback : callbacks) {
            // Caught per callback, so one that throws does not keep the others from their answer.
            try {
                if (callback) callback(TrackingStatus::Authorized);
            } catch (const std::exception& e) {
                Log::Error(std::string("[Publisher] tracking authorisation callback failed: ") + e.what());
            }
        }
    }
    if (s.step == Step::Waiting) {
        if (!s.started) {
            s.started = true;
            s.startedAt = now;
        }
        // The small tolerance lets a wait that falls short by rounding alone count as complete.
        // With a delay of 0 the first tick goes straight on.
        if (now - s.startedAt + 1e-9 < s.settings.delay) return;
        SetUpSdks();
        s.step = Step::FirstRaised;
        s.firstRaisedAt = now;
        RaiseInOrder(true);
    }
    // Deliberately tested after the block above and not as its alternative: with a readyDelay of 0
    // both events are raised in the same tick, one after the other.
    if (s.step == Step::FirstRaised && now - s.firstRaisedAt + 1e-9 >= s.settings.readyDelay) {
        s.step = Step::Done;
        RaiseInOrder(false);
    }
}

void EnsureHook() {
    State& s = S();
    // Initialize and RequestTrackingAuthorization both come here; the id check keeps Tick from
    // being registered twice and run twice per frame.
    if (s.hook == 0) s.hook = FrameLoop::AddPhaseHook(FramePhase::LateUpdate, "PublisherSdk", &Tick);
}

// Replaces the target only when the value converts and passes the check. An absent key is silent,
// while a wrong type or a failed check ends in the warning: a delay of -1 leaves 0.5 in place.
template <class T, class Check>
void Read(const nlohmann::json& json, const char* key, T& target, Check check) {
    const auto it = json.find(key);
    if (it == json.end()) return;
    try {
        T value = it->get<T>();
        if (check(value)) {
            target = value;
            return;
        }
    } catch (const std::exception&) {
    }
    Warn(std::string("sdk.json: publisher.") + key + " is not usable, the default stands");
}

// The override file, read at every question so that a developer can edit it between runs; a
// broken file is reported once per content.
std::map<std::string, std::int32_t> OverrideValues() {
    std::map<std::string, std::int32_t> values;
    const auto path = DocumentFolder::FilePath(PublisherSdk::RemoteConfigFileName);
    if (!path) return values;
    std::ifstream in(*path);
    if (!in) return values;
    // Holds the last failure logged. Since the file is read at each question, the same failure
    // would otherwise be logged every time.
    static std::string reported;
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        if (reported != e.what()) Warn(std::string("remote-config.json is not readable JSON, ignored: ") + e.what());
        reported = e.what();
        return values;
    }
    if (!json.is_object()) {
        if (reported != "not an object") Warn("remote-config.json is not an object, ignored");
        reported = "not an object";
        return values;
    }
    for (const auto& [key, value] : json.items()) {
        // The range is tested in 64 bits before narrowing, so 3000000000 is refused and does not
        // wrap to a negative number. A value written as 2.0 is not an integer to the parser and is
        // skipped too.
        if (value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
            value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
            values[key] = static_cast<std::int32_t>(value.get<std::int64_t>());
        } else {
            Warn("remote-config.json: " + key + " is not a whole number, ignored");
        }
    }
    return values;
}

}  // namespace

PublisherSettings PublisherSdk::LoadSettings() {
    PublisherSettings settings;
    const auto path = DocumentFolder::FilePath(AdNetwork::SettingsFileName);
    if (!path) return settings;
    std::ifstream in(*path);
    if (!in) return settings;
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const std::exception&) {
        return settings;  // the ad network's reading reports the broken file
    }
    if (!json.is_object() || !json.contains("publisher")) return settings;
    const nlohmann::json& publisher = json["publisher"];
    if (!publisher.is_object()) {
        Warn("sdk.json: publisher is not an object, the defaults stand");
        return settings;
    }
    const auto seconds = [](const double& v) { return std::isfinite(v) && v >= 0.0 && v <= 3600.0; };
    Read<double>(publisher, "delay", settings.delay, seconds);
    Read<double>(publisher, "readyDelay", settings.readyDelay, seconds);
    Read<std::int32_t>(publisher, "fetchError", settings.fetchError, [](const std::int32_t&) { return true; });
    std::string order;
    Read<std::string>(publisher, "order", order,
                      [](const std::string& v) { return v == "loaded-then-ready" || v == "ready-then-loaded"; });
    // An absent or refused order matches neither name, so the default order stays.
    if (order == "ready-then-loaded") settings.order = PublisherOrder::ReadyThenLoaded;
    if (order == "loaded-then-ready") settings.order = PublisherOrder::LoadedThenReady;
    return settings;
}

// Replaces the settings as a whole, including the ad network's, which LoadSettings never fills in.
// Tick reads them live, so a new delay also applies to a wait that has begun.
void PublisherSdk::Configure(PublisherSettings settings) { S().settings = std::move(settings); }

PublisherSettings PublisherSdk::Settings() { return S().settings; }

void PublisherSdk::SetScripted(bool scripted) { S().scripted = scripted; }

void PublisherSdk::Initialize() {
    State& s = S();
    if (s.initialized) {
        Warn("Initialize called again, ignored");
        return;
    }
    s.initialized = true;
    Info(s.scripted ? "Initialize (scripted)" : "Initialize");
    // Leaves before the hook and the step are set, so no tick can raise an event between those a
    // test pushes.
    if (s.scripted) return;
    EnsureHook();
    s.step = Step::Waiting;
    // Lets the next tick take the start time, so the delay does not include the rest of the
    // current frame's loading.
    s.started = false;
}

bool PublisherSdk::Initialized() { return S().initialized; }
bool PublisherSdk::SetUp() { return S().setUp; }

Event<bool, std::int32_t>& PublisherSdk::Loaded() { return S().loaded; }
Event<>& PublisherSdk::Ready() { return S().ready; }

std::int32_t PublisherSdk::GetRemoteConfigInt(std::string_view key, std::int32_t defaultValue) {
    const State& s = S();
    // Tested first, so a failed fetch hides the override file as well as the asset.
    if (s.settings.fetchError != 0) return defaultValue;
    std::optional<std::int32_t> value;
    if (const RemoteConfig* config = Resources::Load<RemoteConfig>(RemoteConfig::ResourceName)) {
        for (const RemoteConfigValue& entry : config->values) {
            // The search goes on after a match, so the last of several entries with the same key
            // wins.
            if (entry.key == key) value = entry.value;
        }
    }
    const auto overrides = OverrideValues();
    // With 1 in the asset and 2 in the file the answer is 2; a key found only in the file counts
    // too.
    if (const auto it = overrides.find(std::string(key)); it != overrides.end()) value = it->second;
    return value.value_or(defaultValue);
}

void PublisherSdk::OpenPrivacyPage() { Info("OpenPrivacyPage"); }

void PublisherSdk::RequestTrackingAuthorization(std::function<void(TrackingStatus)> callback) {
    Info("RequestTrackingAuthorization");
    EnsureHook();
    State& s = S();
    // Only the first waiting request sets the frame, so later ones join its batch without
    // postponing it.
    if (s.trackingCallbacks.empty()) s.trackingFrame = Time::frameCount();
    s.trackingCallbacks.push_back(std::move(callback));
}

// Passes its arguments on as given, without looking at fetchError or moving the step.
void PublisherSdk::PushLoaded(bool success, std::int32_t error) {
    Raise<bool, std::int32_t>("Loaded", S().loaded, success, error);
}

void PublisherSdk::PushReady() { Raise<>("Ready", S().ready); }

const Engine::StaticState PublisherSdk::staticState{"PublisherSdk", [] {
    State& s = S();
    // Must come before the state is replaced, because the id is lost with it; Tick would stay
    // registered and the next EnsureHook would add a second one.
    if (s.hook != 0) FrameLoop::RemovePhaseHook(s.hook);
    s = State{};
}, Engine::StaticState::Owner::Engine};

}  // namespace Engine::Sdk
