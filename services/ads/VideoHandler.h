#pragma once
// VideoHandler: a rewarded-video button. A click sends "rewarded_attempt" (mask AllButAdjust);
// with a video available it shows one of `adType` and raises onComplete once the reward is
// delivered; without one it opens the alert with GlobalConfig's no-ads title and message and the
// button "OK". The reward callback holds the button weakly: a button destroyed while its advert
// shows is not touched when the reward arrives.
#include "platform/core/SceneEvent.h"
#include "services/ads/Mediation.h"
#include "ui/widgets/RippleBase.h"

class VideoHandler : public RippleBase {
public:
    Mediation::RewardType adType = Mediation::RewardType::None;
    Engine::SceneEvent<> onComplete;

protected:
    void OnClicked() override;
};
