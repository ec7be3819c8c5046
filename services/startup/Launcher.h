#pragma once
// Launcher: loads the game scene behind the first scene and lets it become active only once the
// services are bootstrapped, the publisher's SDK is ready and the configuration is fetched (with
// the character chosen where the game mode asks for one).
//
// - Awake: Loaded and Ready of the publisher's SDK reach OnZephraneLoaded and OnZephraneReady;
//   the publisher becomes Configuration's remote source. OnDestroy undoes both.
// - Start: Localizer::Initialize(); "Scenes/GameScene" starts loading with activation held; the
//   game-analytics SDK's build versions all become Utils::GetAppVersionName(); the publisher's
//   SDK is initialised.
// - OnZephraneLoaded(success, error): launcher log "OnZephraneLoaded: {0} {1}";
//   Configuration::Initialize(); with RequireCharacterSelection the routine WaitForSceneLoaded
//   starts, else configurationFetched is set.
// - WaitForSceneLoaded, each frame: ends when the load is done; at progress 0.9 or more the
//   CharacterSelectionPopup opens (animated, not dismissing, pausing the current one) with an
//   action that sets configurationFetched. The interface's popup is opened through
//   openCharacterSelection, which the scene that holds the launcher installs (the launcher sits
//   below the interface); without it the choice is logged as impossible and never shown.
// - OnZephraneReady(): launcher log "OnZephraneReady"; Mediation::LoadAllAds(); zephraneReady.
// - OnBootstrapped() (wired to the bus key Bootstraped in the scene): bootstrapped.
// Every change of a flag writes AllowSceneActivation() into the load's switch. A second Loaded or
// Ready is ignored with a warning, so the configuration and the popup run once.
//
// Start-up waits as long as it takes, but while the game scene is held a warning is logged every
// WatchdogSeconds of real time naming what is missing ("Launcher: still waiting after 30 s:
// services not bootstrapped, publisher not ready"); WaitingFor() gives the same list. The launcher log writes "<color=green>Launcher: " + text + "</color>".
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Behaviour.h"
#include "platform/time/Routine.h"

class Launcher : public Engine::Behaviour {
public:
    static constexpr const char* GameSceneName = "Scenes/GameScene";
    static constexpr double WatchdogSeconds = 30.0;

    Engine::AsyncOperation operation;
    bool bootstrapped = false;
    bool zephraneReady = false;
    bool configurationFetched = false;
    // Opens the character selection with the action that records the choice; true when it opened.
    std::function<bool(const std::function<void()>& chosen)> openCharacterSelection;

    bool AllowSceneActivation() const { return bootstrapped && zephraneReady && configurationFetched; }

    void OnZephraneLoaded(bool success, std::int32_t error);
    void OnZephraneReady();
    void OnBootstrapped();

    // What the game scene still waits for, joined by ", "; empty once nothing is missing.
    std::string WaitingFor() const;
    bool CharacterSelectionShown() const { return characterShown; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine WaitForSceneLoaded();
    void ShowCharacterSelection();
    void UpdateSwitch();

    bool loadedSeen = false;
    bool readySeen = false;
    bool characterPending = false;
    bool characterShown = false;
    bool subscribed = false;
    double heldSeconds = 0.0;
    double nextWarning = WatchdogSeconds;
};
