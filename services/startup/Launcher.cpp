/*
 * Loads the game scene in the background and holds its activation until three independent flags
 * are set. The bootstrap event, the publisher's ready event and the configuration step each set
 * one flag and then call UpdateSwitch, so they may arrive in any order. Where a character must be
 * chosen, the configuration flag waits for the popup's callback. Meanwhile Update counts the time
 * held and reports what is missing.
 */
#include "services/startup/Launcher.h"

#include <functional>
#include <vector>

#include "economy/world/Configuration.h"
#include "foundation/localization/Localizer.h"
#include "foundation/logging/Logger.h"
#include "platform/core/SceneManager.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/time/Time.h"
#include "services/ads/Mediation.h"
#include "services/bridge/Utils.h"

ENGINE_REFLECT(Launcher) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(bootstrapped);
    ENGINE_FIELD(zephraneReady);
    ENGINE_FIELD(configurationFetched);
    ENGINE_METHOD(OnBootstrapped);
    ENGINE_METHOD(OnZephraneReady);
}

namespace {

template <class... Args>
void LauncherLog(std::string_view format, const Args&... args) {
    Engine::Log::Info(Engine::Format("<color=green>Launcher: " + std::string(format) + "</color>", args...));
}

}  // namespace

void Launcher::Awake() {
    // Subscribed here because Start initialises the SDK, and its events must find their handlers
    // in place.
    Engine::Sdk::PublisherSdk::Loaded().Add<&Launcher::OnZephraneLoaded>(this);
    Engine::Sdk::PublisherSdk::Ready().Add<&Launcher::OnZephraneReady>(this);
    Configuration::SetRemoteConfigSource(&Engine::Sdk::PublisherSdk::GetRemoteConfigInt);
    subscribed = true;
}

void Launcher::OnDestroy() {
    if (!subscribed) return;
    subscribed = false;
    Engine::Sdk::PublisherSdk::Loaded().Remove<&Launcher::OnZephraneLoaded>(this);
    Engine::Sdk::PublisherSdk::Ready().Remove<&Launcher::OnZephraneReady>(this);
}

void Launcher::Start() {
    Localizer::Initialize();
    operation = Engine::SceneManager::LoadSceneAsync(GameSceneName);
    operation.SetAllowSceneActivation(false);
    std::vector<std::string> builds = Engine::Sdk::GameAnalyticsSdk::BuildVersions();
    // An empty list grows to one entry so that the version is reported at least once; a list of
    // three keeps its size and gets the same version three times.
    if (builds.empty()) builds.resize(1);
    for (std::string& build : builds) build = Vesk::Utils::GetAppVersionName();
    Engine::Sdk::GameAnalyticsSdk::SetBuildVersions(std::move(builds));
    // Comes last because the SDK's events lead to UpdateSwitch, which writes to the load operation
    // created above.
    Engine::Sdk::PublisherSdk::Initialize();
}

// The result is only logged: after a failed load the configuration is still initialised and
// start-up goes on.
void Launcher::OnZephraneLoaded(bool success, std::int32_t error) {
    if (loadedSeen) {
        Engine::Log::Warning(Engine::Format("Launcher: a second OnZephraneLoaded ({0} {1}) is ignored", success, error));
        return;
    }
    loadedSeen = true;
    LauncherLog("OnZephraneLoaded: {0} {1}", success, error);
    Configuration::Initialize();
    if (Configuration::RequireCharacterSelection()) {
        characterPending = true;
        StartCoroutine(WaitForSceneLoaded());
    } else {
        configurationFetched = true;
        UpdateSwitch();
    }
}

Engine::Routine Launcher::WaitForSceneLoaded() {
    while (true) {
        if (operation.isDone()) co_return;
        Logger::_Log("Launcher", "Loading {0}", operation.progress());
        // Waiting for isDone alone would not end: activation is held until configurationFetched is
        // set, and that flag comes from the popup opened here.
        if (operation.progress() >= 0.9f) {
            ShowCharacterSelection();
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

void Launcher::ShowCharacterSelection() {
    if (!openCharacterSelection) {
        Logger::Error("Launcher", "No popup controller for the character selection");
        return;
    }
    const Engine::Ref<Launcher> self(this);
    // The choice can come after the launcher is gone, so the action holds a Ref and does nothing
    // when Get() returns null.
    const std::function<void()> done = [self] {
        Launcher* launcher = self.Get();
        if (!launcher) return;
        launcher->characterPending = false;
        launcher->configurationFetched = true;
        launcher->UpdateSwitch();
    };
    // Records only that the popup opened; the scene's release depends on the action above.
    if (openCharacterSelection(done)) characterShown = true;
}

void Launcher::OnZephraneReady() {
    if (readySeen) {
        Engine::Log::Warning("Launcher: a second OnZephraneReady is ignored");
        return;
    }
    readySeen = true;
    LauncherLog("OnZephraneReady");
    Mediation::LoadAllAds();
    zephraneReady = true;
    UpdateSwitch();
}

void Launcher::OnBootstrapped() {
    bootstrapped = true;
    UpdateSwitch();
}

void Launcher::UpdateSwitch() { operation.SetAllowSceneActivation(AllowSceneActivation()); }

std::string Launcher::WaitingFor() const {
    std::vector<std::string> missing;
    if (!bootstrapped) missing.emplace_back("services not bootstrapped");
    if (!zephraneReady) missing.emplace_back("publisher not ready");
    if (!configurationFetched) missing.emplace_back(characterPending ? "character pending" : "configuration pending");
    std::string text;
    for (const std::string& part : missing) text += (text.empty() ? "" : ", ") + part;
    return text;
}

void Launcher::Update() {
    if (AllowSceneActivation()) return;
    heldSeconds += Engine::Time::unscaledDeltaTime();
    // The small tolerance absorbs rounding in the summed frame times. The limit moves on by 30 per
    // warning, giving 30, 60, 90; if one long frame takes the sum to 95, the warnings for 30, 60
    // and 90 come in three successive frames.
    if (heldSeconds + 1e-9 < nextWarning) return;
    nextWarning += WatchdogSeconds;
    Engine::Log::Warning(Engine::Format("Launcher: still waiting after {0:0} s: {1}", heldSeconds, WaitingFor()));
}
