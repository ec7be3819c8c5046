#pragma once
// Engine::Sdk::PublisherSdk: the publisher's SDK of this platform. On the device it sets up the
// other SDKs, fetches the remote configuration and tells the game when it is done; here it does
// the same with the other stand-ins.
//
// Initialize(): the first call starts the SDK (later calls are logged and ignored). After
// `delay` seconds of real time (Time::realtimeSinceStartup, counted from the first frame after
// the call) it sets the other SDKs up, in this order: starts the simulated ad network with the
// configured settings (when some are configured), marks the social SDK initialised, gives the
// game-analytics SDK its build versions (the list already set, else this build's version name),
// starts the attribution SDK and marks the analytics platform initialised by the publisher. In
// the same frame it raises the first of its two events and, `readyDelay` seconds later, the
// other: Loaded(success, error) and Ready(), in the configured order. Each is raised once, on
// the main thread, from a hook after the frame's late updates. A handler that throws is logged and
// ends that event.
//
// Remote configuration (GetRemoteConfigInt(key, default)): the values of the content asset
// "RemoteConfig", each replaced by the value of the same key in "remote-config.json" in the
// document folder when that file holds one: {"FemaleCharacter": 2}. A file that is not a JSON
// object is logged as a warning once and ignored; a value that is not a 32-bit integer is
// logged and skipped. With `fetchError` set (not 0) the fetch fails: Loaded(false, fetchError)
// and every key answers its default. A key the configuration lacks answers its default.
//
// OpenPrivacyPage() and RequestTrackingAuthorization(callback) are logged; the callback gets
// TrackingStatus::Authorized in the next frame.
//
// Scripted (SetScripted(true), for tests): Initialize only records the call (Initialized() turns
// true, nothing is set up); the test raises the events with PushLoaded and PushReady on the main
// thread, in whatever order and number it wants.
//
// Settings: defaults in code; LoadSettings reads the object "publisher" of "sdk.json" in the
// document folder: {"delay": 0.5, "readyDelay": 0.0, "order": "loaded-then-ready" |
// "ready-then-loaded", "fetchError": 0}. A bad value is logged as a warning and keeps its
// default. The ad network's settings are given by the app (Configure). Log lines start with
// "[Publisher] ". Main thread only. The engine's reset forgets everything.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GlobalState.h"
#include "platform/sdk/AdNetwork.h"

namespace Engine::Sdk {

enum class PublisherOrder { LoadedThenReady, ReadyThenLoaded };
enum class TrackingStatus { NotDetermined, Restricted, Denied, Authorized };

struct PublisherSettings {
    double delay = 0.5;
    double readyDelay = 0.0;
    PublisherOrder order = PublisherOrder::LoadedThenReady;
    std::int32_t fetchError = 0;
    std::optional<AdNetworkSettings> adNetwork;
};

// One value of the content asset "RemoteConfig".
struct RemoteConfigValue {
    std::string key;
    std::int32_t value = 0;
};

class RemoteConfig : public Asset {
public:
    static constexpr const char* ResourceName = "RemoteConfig";
    std::vector<RemoteConfigValue> values;
};

class PublisherSdk {
public:
    PublisherSdk() = delete;

    static constexpr std::string_view RemoteConfigFileName = "remote-config.json";

    static PublisherSettings LoadSettings();
    static void Configure(PublisherSettings settings);
    static PublisherSettings Settings();
    static void SetScripted(bool scripted);

    static void Initialize();
    // Initialize has been called.
    static bool Initialized();
    // The other SDKs have been set up.
    static bool SetUp();

    static Event<bool, std::int32_t>& Loaded();
    static Event<>& Ready();

    static std::int32_t GetRemoteConfigInt(std::string_view key, std::int32_t defaultValue);

    static void OpenPrivacyPage();
    static void RequestTrackingAuthorization(std::function<void(TrackingStatus)> callback);

    static void PushLoaded(bool success, std::int32_t error);
    static void PushReady();

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;
};

}  // namespace Engine::Sdk
