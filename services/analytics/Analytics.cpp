#include "services/analytics/Analytics.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"

namespace {
void InfoLine(std::string_view tag, const std::string& text) {
    Engine::Log::Info("Analytics." + std::string(tag) + ": " + text, nullptr);
}
}  // namespace

void Analytics::OnStarterPackAction(std::string_view action) { LogEvent("starter_pack_" + std::string(action), 23); }

void Analytics::OnGameModeConfigured(bool oldUser, bool error, std::int32_t gameMode) {
    InfoLine("OnGameModeConfigured", Engine::Format("Old User: {0}, Error: {1}", oldUser, error));
    const std::string mode = oldUser ? "-1" : std::to_string(gameMode);
    LogEvent("game_mode", 1, {{"mode", mode}});
}

void Analytics::LogEvent(std::string_view, std::int32_t, const std::map<std::string, std::string>&) {
    // No analytics client is registered in this build: the event reaches nobody.
}
