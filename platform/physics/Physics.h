#pragma once
// Physics queries and contacts over the live colliders (Collider.h).
//
// Ray casts: Raycast gives the nearest hit within maxDistance (default: unlimited) on the layers of
// layerMask (default: every layer but "Ignore Raycast", layer 2); RaycastAll gives every hit,
// nearest first. Triggers are hit unless the query says Ignore (UseGlobal follows
// queriesHitTriggers, true by default). OverlapSphere lists the colliders whose closest point lies
// within the sphere; OverlapBox those whose world bounds meet the box's world bounds. Results
// follow the order the colliders were created in.
//
// Contacts: at every fixed step, after the behaviours' FixedUpdate, each pair of live colliders of
// which at least one has a Rigidbody (on its object or a parent; two colliders of the same body
// never pair) is checked: two spheres by their distance, other shapes by their world bounds. A
// pair that involves a trigger calls OnTriggerEnter, OnTriggerStay (each later step) and
// OnTriggerExit on every ITriggerHandler component of both objects, with the other collider; other
// pairs call the ICollisionHandler methods with a Collision. A pair ends (with the exit call) when
// the shapes part or one collider stops being live; a destroyed collider ends its pairs without a
// call. Each call is isolated: an exception is logged with the receiving component and the other
// calls go on.
//
// The 2D colliders (Collider2D.h) have their own pairs in the same step, checked in the x-y plane,
// with the 2D handlers.
#include <limits>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"

namespace Engine::Physics {

constexpr int IgnoreRaycastLayer = 1 << 2;
constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
constexpr int AllLayers = ~0;
constexpr float Infinity = std::numeric_limits<float>::infinity();

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// One point of a contact, with the surface normal there, pointing from the other collider
// towards this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
};

struct Collision {
    Ref<Collider> collider;  // the other collider
    Vector3 point;           // a point of the contact region
    // The contact's points; the engine reports one, at `point`.
    std::vector<ContactPoint> contacts;
};

class ITriggerHandler {
public:
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
};

class ICollisionHandler {
public:
    virtual ~ICollisionHandler() = default;
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
};

bool queriesHitTriggers();
void SetQueriesHitTriggers(bool value);

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                  const Quaternion& orientation = Quaternion::identity(), int layerMask = AllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Runs the contact checks of one fixed step (the frame loop calls it; tests may too).
void CheckContacts();

}  // namespace Engine::Physics
