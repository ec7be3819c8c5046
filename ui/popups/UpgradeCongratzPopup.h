#pragma once
// UpgradeCongratzPopup: congratulates the player on a new stage of an aspect. Present here: the
// data it was opened with, a list of the aspect, the reward (a secured number) and the room's
// snapshot texture; the page itself comes with the interface.
#include <memory>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "platform/core/Texture.h"
#include "platform/runtime/Any.h"
#include "ui/popups/Popup.h"

class Aspect;

class UpgradeCongratzPopup : public Popup {
public:
    static std::vector<Engine::Any> MakeData(Aspect* aspect, Vesk::SecuredDouble reward,
                                             std::shared_ptr<Engine::Texture2D> texture);

    // Null, zero or none when the data is not such a list.
    Aspect* DataAspect() const;
    Vesk::SecuredDouble Reward() const;
    std::shared_ptr<Engine::Texture2D> Texture() const;
};
