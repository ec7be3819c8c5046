#pragma once
// Forward declarations of the assets module's types (platform/assets), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.

namespace Engine {

class Asset;
class AssetReadContext;
struct MediaRef;
class Resources;

}  // namespace Engine
