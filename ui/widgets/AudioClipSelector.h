#pragma once
// AudioClipSelector: names one of the sound manager's clips ("button", "collect_coin", ...,
// "iapPurchased", "background"). Value() is that clip on the current SoundManager::Instance(),
// none without a manager; a name that is no clip logs "No field '<name>' in SoundManager".
// SfxPlayer: plays its selected clip through the manager's PlaySfx (bound to scene events).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "ui/widgets/SoundManager.h"

struct AudioClipSelector {
    std::string name;

    SoundManager::Clip Value() const;
    // The names a selector can take, in the manager's field order.
    static std::vector<std::string> Names();
};

class SfxPlayer : public Engine::Behaviour {
public:
    AudioClipSelector audioClip;

    void Play();
};
