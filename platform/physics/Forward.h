#pragma once
// Forward declarations of the physics module's types (platform/physics), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.

namespace Engine::Physics {

enum class QueryTriggerInteraction;
class BoxCollider;
class BoxCollider2D;
class CapsuleCollider;
class CircleCollider2D;
class Collider;
class Collider2D;
struct Collision;
struct Collision2D;
class ICollisionHandler;
class ICollisionHandler2D;
class ITriggerHandler;
class ITriggerHandler2D;
class MeshCollider;
struct RaycastHit;
class Rigidbody;
class Rigidbody2D;
class SphereCollider;

}  // namespace Engine::Physics
