/*
 * Registers the SDK's five reflected types in one Registration opened under the name "engine.sdk";
 * the work happens when RegisterSdkModule is called, not at program load, and the local
 * registration object ends with that call.
 */
#include "platform/sdk/SdkRegistration.h"

// reflected headers: begin
#include "platform/sdk/AdNetworkHost.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/sdk/PurchaseSheet.h"
#include "platform/sdk/SdkOverlay.h"
// reflected headers: end
#include "platform/runtime/Registration.h"

namespace Engine::Sdk {

void RegisterSdkModule() {
    Engine::Registration registration("engine.sdk");
    // reflected types: begin
    ENGINE_REGISTER(registration, Engine::Sdk::AdNetworkHost);
    ENGINE_REGISTER(registration, Engine::Sdk::RemoteConfigValue);
    ENGINE_REGISTER(registration, Engine::Sdk::RemoteConfig);
    ENGINE_REGISTER(registration, Engine::Sdk::PurchaseSheet);
    ENGINE_REGISTER(registration, Engine::Sdk::SdkOverlay);
    // reflected types: end
}

}  // namespace Engine::Sdk
