#pragma once
// Analytics: the static facade of the analytics services. This is the part the economy calls;
// events go to the registered clients, and without any client an event reaches nobody.
//
// - IsInitialized: true once every client has answered (set by the facade's initialisation).
// - OnStarterPackAction(action): the event "starter_pack_" + action.
// - OnGameModeConfigured(oldUser, error, gameMode): the line "Old User: {0}, Error: {1}" (tag
//   "OnGameModeConfigured") and the event "game_mode" with "mode" = "-1" for an old user, else gameMode.
// Log lines are "Analytics." + tag + ": " + text on the info channel. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class Analytics {
public:
    Analytics() = delete;

    static bool IsInitialized() { return isInitialized; }
    static void SetInitialized(bool value) { isInitialized = value; }

    static void OnStarterPackAction(std::string_view action);
    // gameMode: the number of the mode the economy configured (analytics do not read the economy).
    static void OnGameModeConfigured(bool oldUser, bool error, std::int32_t gameMode);

    static void LogEvent(std::string_view name, std::int32_t mask, const std::map<std::string, std::string>& data = {});

private:
    static inline bool isInitialized = false;
};
