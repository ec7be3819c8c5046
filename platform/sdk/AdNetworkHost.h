#pragma once
// Engine::Sdk::AdNetworkHost: ties the ad network's worker to the application's life. Create()
// puts it on an object kept across scene loads; at quit (OnApplicationQuit, before any scene
// object is destroyed, the executors included) and when it is destroyed it stops the network, so
// no notice is posted to a queue whose executors are gone and no thread outlives main.
#include "platform/core/Behaviour.h"

namespace Engine::Sdk {

class AdNetworkHost : public Behaviour {
public:
    static AdNetworkHost* Create();

protected:
    void OnApplicationQuit() override;
    void OnDestroy() override;
};

}  // namespace Engine::Sdk
