/*
 * A tap plays a rewarded video and raises onComplete once the reward and the dismissal have both
 * arrived, or opens the no-ads alert when no video is available.
 */
#include "services/ads/VideoHandler.h"

#include "economy/world/GlobalConfig.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Reflection.h"
#include "services/analytics/Analytics.h"
#include "services/bridge/Utils.h"

ENGINE_REFLECT(VideoHandler) {
    reflect.Base<RippleBase>();
    ENGINE_FIELD(adType);
}

void VideoHandler::OnClicked() {
    // Logged before the availability check, so taps that only reach the alert count too.
    Analytics::LogEvent(Analytics::ClientFlags::AllButAdjust, "rewarded_attempt");
    if (Mediation::IsRewardedAvailable()) {
        Engine::Ref<VideoHandler> self(this);
        Mediation::ShowRewardedVideo(
            adType,
            [self] {
                // Null once the button is destroyed during the advert; onComplete is then skipped.
                if (VideoHandler* button = self.Get()) button->onComplete.Invoke();
            },
            nullptr);
        return;
    }
    const GlobalConfig* config = GlobalConfig::Instance();
    Vesk::Utils::ShowSystemAlert(config->noAdsTitle, config->noAdsMessage, std::string("OK"), std::nullopt,
                                 std::nullopt, nullptr);
}
