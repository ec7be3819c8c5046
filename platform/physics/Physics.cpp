/*
 * Keeps the registered colliders, answers ray and overlap queries over them, and turns touching
 * pairs into enter, stay and exit callbacks. Queries take the live colliders, filter them by layer
 * and trigger setting, then ask each shape. The first registration hooks CheckContacts into the
 * fixed step; each pass compares the pairs touching now with those remembered from the pass
 * before, and the difference decides which callback a pair gets. All of this shares one World
 * object without a lock, so calls have to come from one thread at a time.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/core/Lifecycle.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/GlobalState.h"
#include "platform/time/FrameLoop.h"

namespace Engine::Physics {

namespace {

using PairKey = std::pair<InstanceId, InstanceId>;

// What is remembered of a touching pair from one step to the next. The trigger flag is taken when
// the pair begins, so a change of isTrigger during a contact alters the callbacks only after the
// pair has ended and met again.
template <class C>
struct PairState {
    Ref<C> a;
    Ref<C> b;
    bool trigger = false;
    bool seen = false;  // touching in this step
};

// State shared by queries and contacts. The lists also hold disabled colliders, which come back
// into play without registering again; the ordered maps make callbacks follow instance ids.
struct World {
    std::vector<Ref<Collider>> colliders;
    std::vector<Ref<Collider2D>> colliders2D;
    std::map<PairKey, PairState<Collider>> pairs;
    std::map<PairKey, PairState<Collider2D>> pairs2D;
    bool queriesHitTriggers = true;
    bool hooked = false;
    // Whether the last contact pass called any handler (a pass that called none changed nothing,
    // and with nothing moved since, the next pass would call none either).
    bool notified = false;
};

World& TheWorld() {
    static World world;
    return world;
}

// Called at each registration but sets the hook once, as the flag also survives the state reset
// below. The last argument tells whether the latest pass reported no contact.
void EnsureHooked() {
    World& w = TheWorld();
    if (w.hooked) return;
    w.hooked = true;
    FrameLoop::SetPhaseHook(FramePhase::FixedUpdate, "Physics", &CheckContacts, [] { return !TheWorld().notified; });
}

// Dead references leave the list for good, while disabled or inactive colliders are only left out
// of live. The removal has to come first, because the loop uses Get() without a null check. live
// keeps the registration order.
template <class C>
void LiveInto(std::vector<Ref<C>>& list, std::vector<C*>& live) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<C>& c) { return !c; }), list.end());
    live.clear();
    live.reserve(list.size());
    for (const Ref<C>& ref : list) {
        C* c = ref.Get();
        if (c->IsLive()) live.push_back(c);
    }
}

template <class C>
std::vector<C*> Live(std::vector<Ref<C>>& list) {
    std::vector<C*> live;
    LiveInto(list, live);
    return live;
}

bool Accepts(const Collider& c, int layerMask, QueryTriggerInteraction triggers) {
    // Layers outside 0 to 31 match no mask, which also keeps the shift defined; layer 3 needs the
    // bit of value 8. The trigger setting is looked at only for triggers, so solid colliders pass
    // on their layer alone.
    const int layer = c.layer();
    if (layer < 0 || layer > 31 || ((static_cast<unsigned>(layerMask) >> static_cast<unsigned>(layer)) & 1u) == 0) {
        return false;
    }
    if (!c.isTrigger()) return true;
    if (triggers == QueryTriggerInteraction::UseGlobal) return TheWorld().queriesHitTriggers;
    return triggers == QueryTriggerInteraction::Collide;
}

// Calls f on every component of the object implementing I, each call isolated.
template <class I, class F>
void Deliver(SceneObject* object, const char* callback, F&& f) {
    if (!object) return;
    for (I* handler : object->GetComponents<I>()) {
        auto* component = dynamic_cast<Component*>(handler);
        Engine::Detail::Guarded(component, callback, [&] { f(*handler); });
    }
}

// The values index the callback name tables below, so both must keep the same order.
enum class Phase { Enter, Stay, Exit };

void Notify3D(Collider& self, Collider& other, bool trigger, Phase phase) {
    SceneObject* object = self.sceneObject();
    if (trigger) {
        const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
        Deliver<ITriggerHandler>(object, names[static_cast<int>(phase)], [&](ITriggerHandler& h) {
            if (phase == Phase::Enter) h.OnTriggerEnter(other);
            if (phase == Phase::Stay) h.OnTriggerStay(other);
            if (phase == Phase::Exit) h.OnTriggerExit(other);
        });
        return;
    }
    // The contact point is the spot on other closest to this collider's centre: a centre at (0, 2,
    // 0) above a box with its top at y = 0.5 gives (0, 0.5, 0) and the normal (0, 1, 0). A centre
    // inside other comes back as it is, which leaves no direction and leads to the fallback.
    Collision collision{Ref<Collider>(&other), other.ClosestPoint(self.bounds().center), {}};
    // The normal leaves the other collider's surface towards this one's centre (up, when they
    // share the centre).
    const Vector3 away = self.bounds().center - collision.point;
    collision.contacts.push_back({collision.point, away.sqrMagnitude() > 1e-12f ? away.normalized() : Vector3::up()});
    const char* names[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
    Deliver<ICollisionHandler>(object, names[static_cast<int>(phase)], [&](ICollisionHandler& h) {
        if (phase == Phase::Enter) h.OnCollisionEnter(collision);
        if (phase == Phase::Stay) h.OnCollisionStay(collision);
        if (phase == Phase::Exit) h.OnCollisionExit(collision);
    });
}

void Notify2D(Collider2D& self, Collider2D& other, bool trigger, Phase phase) {
    SceneObject* object = self.sceneObject();
    if (trigger) {
        const char* names[] = {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"};
        Deliver<ITriggerHandler2D>(object, names[static_cast<int>(phase)], [&](ITriggerHandler2D& h) {
            if (phase == Phase::Enter) h.OnTriggerEnter2D(other);
            if (phase == Phase::Stay) h.OnTriggerStay2D(other);
            if (phase == Phase::Exit) h.OnTriggerExit2D(other);
        });
        return;
    }
    Collision2D collision{Ref<Collider2D>(&other)};
    const char* names[] = {"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"};
    Deliver<ICollisionHandler2D>(object, names[static_cast<int>(phase)], [&](ICollisionHandler2D& h) {
        if (phase == Phase::Enter) h.OnCollisionEnter2D(collision);
        if (phase == Phase::Stay) h.OnCollisionStay2D(collision);
        if (phase == Phase::Exit) h.OnCollisionExit2D(collision);
    });
}

// Two spheres are compared exactly, radii 0.5 and 1 touching up to distance 1.5. Other pairs
// compare world boxes, so a contact can begin before the surfaces meet.
bool Touching(const Collider& a, const Collider& b) {
    const auto* sa = dynamic_cast<const SphereCollider*>(&a);
    const auto* sb = dynamic_cast<const SphereCollider*>(&b);
    if (sa && sb) {
        const float r = sa->worldRadius() + sb->worldRadius();
        return (sa->worldCenter() - sb->worldCenter()).sqrMagnitude() <= r * r;
    }
    return a.bounds().Intersects(b.bounds());
}

bool Touching(const Collider2D& a, const Collider2D& b) { return a.Overlaps(b); }

// One contact pass over a kind of collider: finds the touching pairs, then calls enter and stay
// for them and exit for the pairs that ended.
template <class C, class Notify>
void Pass(std::vector<Ref<C>>& colliders, std::map<PairKey, PairState<C>>& pairs, Notify notifyHandlers) {
    const auto notify = [&](C& self, C& other, bool trigger, Phase phase) {
        TheWorld().notified = true;
        notifyHandlers(self, other, trigger, phase);
    };
    // Scratch lists kept from step to step: a pass runs inside no other (its callbacks may query
    // the colliders, which does not start a pass).
    static std::vector<C*> live;
    static std::vector<PairKey> entered;
    static std::vector<std::pair<PairKey, PairState<C>>> snapshot;
    // Each collider's body, looked up once per pass rather than once per pair.
    using Body = decltype(std::declval<C&>().attachedRigidbody());
    static std::vector<Body> bodies;
    LiveInto(colliders, live);
    bodies.clear();
    bool anyBody = false;
    for (C* c : live) {
        bodies.push_back(c->attachedRigidbody());
        anyBody = anyBody || bodies.back();
    }
    entered.clear();
    for (auto& [key, state] : pairs) state.seen = false;
    // Without a body nothing touches: only the pairs that ended are reported.
    for (std::size_t i = 0; anyBody && i < live.size(); ++i) {
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            C* a = live[i];
            C* b = live[j];
            auto* bodyA = bodies[i];
            auto* bodyB = bodies[j];
            // Two colliders without a body never report each other, and neither do the parts of
            // one body.
            if ((!bodyA && !bodyB) || (bodyA && bodyA == bodyB)) continue;
            if (!Touching(*a, *b)) continue;
            PairKey key{a->GetInstanceID(), b->GetInstanceID()};
            // Smaller id first, so a pair has one key whichever collider comes up first: ids 7 and
            // 3 give (3, 7).
            if (key.first > key.second) std::swap(key.first, key.second);
            auto [it, added] = pairs.try_emplace(key);
            if (added) {
                it->second.a = Ref<C>(a);
                it->second.b = Ref<C>(b);
                it->second.trigger = a->isTrigger() || b->isTrigger();
                entered.push_back(key);
            }
            it->second.seen = true;
        }
    }
    // Callbacks last, over a copy: a handler may disable, move or destroy colliders. Pairs that
    // ended are reported before the ones that began or go on.
    snapshot.assign(pairs.begin(), pairs.end());
    // An ended pair leaves the map before its handlers run. A pair with a destroyed collider goes
    // without Exit, as there is nothing left to pass; one whose collider was merely disabled still
    // gets it.
    for (auto& [key, state] : snapshot) {
        if (state.seen && state.a && state.b) continue;
        pairs.erase(key);
        if (!state.a || !state.b) continue;
        notify(*state.a.Get(), *state.b.Get(), state.trigger, Phase::Exit);
        // The first call may have destroyed either collider, so both are checked again.
        if (state.a && state.b) notify(*state.b.Get(), *state.a.Get(), state.trigger, Phase::Exit);
    }
    for (auto& [key, state] : snapshot) {
        if (!state.seen || !state.a || !state.b) continue;
        // A pair that touches in steps 1 and 2 and is apart in step 3 gets Enter, Stay, Exit.
        const bool fresh = std::find(entered.begin(), entered.end(), key) != entered.end();
        const Phase phase = fresh ? Phase::Enter : Phase::Stay;
        notify(*state.a.Get(), *state.b.Get(), state.trigger, phase);
        if (state.a && state.b) notify(*state.b.Get(), *state.a.Get(), state.trigger, phase);
    }
    snapshot.clear();
}

}  // namespace

namespace Detail {

// Runs inside the base constructor, when the derived shape does not exist yet, so it may store the
// reference but must not call virtual methods.
void RegisterCollider(Collider& collider) {
    EnsureHooked();
    TheWorld().colliders.emplace_back(&collider);
}

void RegisterCollider2D(Collider2D& collider) {
    EnsureHooked();
    TheWorld().colliders2D.emplace_back(&collider);
}

std::vector<Collider*> LiveColliders() { return Live(TheWorld().colliders); }
std::vector<Collider2D*> LiveColliders2D() { return Live(TheWorld().colliders2D); }

}  // namespace Detail

bool queriesHitTriggers() { return TheWorld().queriesHitTriggers; }
void SetQueriesHitTriggers(bool value) { TheWorld().queriesHitTriggers = value; }

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    bool found = false;
    float best = maxDistance;
    // Each cast reaches only as far as the best hit so far: with maxDistance 10 and a first hit at
    // 6, the next collider is tested up to 6. Equal distances keep the collider registered first,
    // and hit stays untouched on a miss.
    for (Collider* c : Detail::LiveColliders()) {
        if (!Accepts(*c, layerMask, triggers)) continue;
        RaycastHit candidate;
        if (c->Raycast(ray, best, candidate) && (!found || candidate.distance < best)) {
            hit = candidate;
            best = candidate.distance;
            found = true;
        }
    }
    return found;
}

bool Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask, triggers);
}

// The distance is not narrowed here, since each collider may add one hit, its entry. The stable
// sort leaves equal distances in registration order.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    for (Collider* c : Detail::LiveColliders()) {
        if (!Accepts(*c, layerMask, triggers)) continue;
        RaycastHit hit;
        if (c->Raycast(ray, maxDistance, hit)) hits.push_back(hit);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    for (Collider* c : Detail::LiveColliders()) {
        if (!Accepts(*c, layerMask, triggers)) continue;
        if ((c->ClosestPoint(center) - center).sqrMagnitude() <= radius * radius) found.push_back(c);
    }
    return found;
}

// Reduces the turned box to a world box and compares boxes, so the result may include colliders
// near its corners that the turned box misses. The half extents are doubled because Bounds takes a
// full size.
std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                                  int layerMask, QueryTriggerInteraction triggers) {
    const Bounds box = Render::TransformBounds(Bounds(Vector3::zero(), halfExtents * 2.0f),
                                               Matrix4x4::TRS(center, orientation, Vector3::one()));
    std::vector<Collider*> found;
    for (Collider* c : Detail::LiveColliders()) {
        if (Accepts(*c, layerMask, triggers) && c->bounds().Intersects(box)) found.push_back(c);
    }
    return found;
}

void CheckContacts() {
    World& w = TheWorld();
    // Cleared once before both passes, since a report from either must leave it set.
    w.notified = false;
    Pass(w.colliders, w.pairs, &Notify3D);
    Pass(w.colliders2D, w.pairs2D, &Notify2D);
}

// Puts the world back to its starting state except for hooked, which stays set. Open pairs vanish
// without Exit, and a collider that outlives the reset is no longer found, as only construction
// registers it.
const StaticState physicsState{"Physics", [] {
    World& w = TheWorld();
    w.colliders.clear();
    w.colliders2D.clear();
    w.pairs.clear();
    w.pairs2D.clear();
    w.queriesHitTriggers = true;
    w.notified = false;
}, StaticState::Owner::Engine};

}  // namespace Engine::Physics
