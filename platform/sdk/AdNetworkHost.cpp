/*
 * Puts a component on an object that outlives scene loads, whose quit and destroy callbacks both
 * stop the ad network; Create does not start the network itself.
 */
#include "platform/sdk/AdNetworkHost.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/sdk/AdNetwork.h"

ENGINE_REFLECT(Engine::Sdk::AdNetworkHost) { reflect.Base<Engine::Behaviour>(); }

namespace Engine::Sdk {

AdNetworkHost* AdNetworkHost::Create() {
    SceneObject* object = SceneObject::Create("AdNetwork");
    Object::DontDestroyOnLoad(object);
    return object->AddComponent<AdNetworkHost>();
}

void AdNetworkHost::OnApplicationQuit() { AdNetwork::Stop(); }

void AdNetworkHost::OnDestroy() { AdNetwork::Stop(); }

}  // namespace Engine::Sdk
