#pragma once
// The registration of the SDK stand-ins: their host, overlay and sheets: reflected types, state behaviours, converters
// and factories, and the other registries they fill (platform/runtime/Registration.h).

namespace Engine::Sdk {

void RegisterSdkModule();

}  // namespace Engine::Sdk
