#include "platform/assets/Asset.h"

#include "platform/runtime/Reflection.h"

namespace Engine {

Asset::Asset() = default;
// A copy is a new asset: it starts disabled, like one made by code.
Asset::Asset(const Asset& other) : Object(other), resourceName_(other.resourceName_) {}
Asset::~Asset() = default;

void Asset::Enable() {
    if (enabled_) return;
    enabled_ = true;
    OnEnable();
}

void Asset::Disable() {
    if (!enabled_) return;
    enabled_ = false;
    OnDisable();
}

}  // namespace Engine

// The root of every asset class's base chain, so that the loader can check "is an asset".
ENGINE_REFLECT(Engine::Asset) {}
