#include "platform/assets/Asset.h"

#include "platform/runtime/Reflection.h"

namespace Engine {

Asset::Asset() = default;
Asset::Asset(const Asset& other) = default;
Asset::~Asset() = default;

}  // namespace Engine

// The root of every asset class's base chain, so that the loader can check "is an asset".
ENGINE_REFLECT(Engine::Asset) {}
