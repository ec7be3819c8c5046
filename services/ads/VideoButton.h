#pragma once
// VideoButton: a switcher whose state is whether a rewarded video is available, so it shows its
// on look while one is and its off look otherwise.
#include "services/ads/Mediation.h"
#include "ui/widgets/Switcher.h"

class VideoButton : public Switcher {
public:
    bool State() override;
};
