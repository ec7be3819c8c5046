#include "services/analytics/Analytics.h"

#include "economy/settings/Settings.h"
#include "economy/time/TimeUtils.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/bridge/Utils.h"

namespace {

constexpr const char* kInstallTimeKey = "AnalyticsInstallTime";

void InfoLine(std::string_view tag, const std::string& text) {
    Engine::Log::Info("Analytics." + std::string(tag) + ": " + text, nullptr);
}

std::string Lower(Mediation::RewardType type) {
    std::string name = Engine::Enums::Text(type);
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

void AdEvent(const std::string& name) { Analytics::LogEvent(Analytics::DefaultAdFlags, name); }

void InterstitialEvent(const char* name, const std::optional<std::string>& context) {
    if (context) {
        Analytics::LogEvent(Analytics::DefaultAdFlags, name, "context", *context);
    } else {
        Analytics::LogEvent(Analytics::DefaultAdFlags, name);
    }
}

}  // namespace

void Analytics::LogEvent(ClientFlags mask, std::string_view name, std::optional<float> value, const Data* data) {
    InfoLine("LogEvent", Engine::Format("({0}, {1}, {2})", std::string(name),
                                        value ? Engine::Format("{0}", *value) : std::string(),
                                        data ? Vesk::Utils::ToJsonString(*data) : std::string("null")));
    // No analytics client is registered in this build: the event reaches nobody else.
    (void)mask;
}

void Analytics::LogEvent(ClientFlags mask, std::string_view name, const std::string& key, const std::string& value) {
    Data data;
    data[key] = value;
    LogEvent(mask, name, std::nullopt, &data);
}

void Analytics::LogEvent(std::string_view name, std::optional<float> value, const Data* data) {
    LogEvent(ClientFlags::All, name, value, data);
}

void Analytics::OnVideoAttempt(Mediation::RewardType) { AdEvent("rewarded_attempt"); }

void Analytics::OnVideoShown(Mediation::RewardType type) {
    AdEvent("rewarded_" + Lower(type) + "_started");
    AdEvent("rewarded_started");
}

void Analytics::OnVideoClicked(Mediation::RewardType type) {
    AdEvent("rewarded_" + Lower(type) + "_clicked");
    AdEvent("rewarded_clicked");
}

void Analytics::OnVideoCompleted(Mediation::RewardType type, std::int32_t) {
    AdEvent("rewarded_" + Lower(type) + "_shown");
    AdEvent("rewarded_shown");
}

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

std::int64_t Analytics::InstallTimeTicks() {
    if (!installTimeTicks) {
        std::int64_t stored = Vesk::Settings::PrefsGetLong(kInstallTimeKey, -1);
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
    return static_cast<float>(TimeUtils::TimespanHours(TimeUtils::CurrentTicks(), InstallTimeTicks()));
}

void Analytics::OnStarterPackAction(std::string_view action) {
    LogEvent(Masks, "starter_pack_" + std::string(action));
}

void Analytics::OnGameModeConfigured(bool oldUser, bool error, std::int32_t gameMode) {
    InfoLine("OnGameModeConfigured", Engine::Format("Old User: {0}, Error: {1}", oldUser, error));
    const std::string mode = oldUser ? "-1" : std::to_string(gameMode);
    LogEvent(ClientFlags::Facebook, "game_mode", "mode", mode);
}

void Analytics::ResetForTests() {
    installTimeTicks.reset();
    isInitialized = false;
}
