#pragma once
// Forward declarations of the pool module's types (platform/pool), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.

namespace Engine {

class IPoolable;
class Pool;

}  // namespace Engine
