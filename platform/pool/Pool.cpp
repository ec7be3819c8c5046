/*
 * Keeps one pool of reusable scene objects per template, in a single static state that the
 * functions here share. Spawn takes the most recently despawned copy or instantiates a new one,
 * records it by instance id and then notifies its components. Despawn finds the copy by that id
 * and either returns it to its pool at once or queues it for the clock, whose Update passes due
 * copies back to Despawn. Callbacks run in the middle of these steps and may re-enter the pool or
 * destroy the copy, so handles are tested again afterwards.
 */
#include "platform/pool/Pool.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Log.h"
#include "platform/time/Time.h"

namespace Engine {

namespace {

struct TemplatePool {
    std::string name;
    Ref<SceneObject> templateObject;
    Ref<SceneObject> container;
    std::vector<Ref<SceneObject>> available;  // despawned copies, the most recent last
};

// A copy known to a pool, whether handed out or waiting. The pool pointer does not own its target,
// so entries must be erased before their TemplatePool goes.
struct Instance {
    TemplatePool* pool = nullptr;
    Ref<SceneObject> object;
    bool spawned = false;
};

struct PendingDespawn {
    Ref<SceneObject> instance;
    double due = 0.0;
};

// Runs the delayed despawns from the frame loop's update phase.
class PoolClock final : public Behaviour {
protected:
    void Update() override;
};

// The list NotifyPoolables takes before it calls anyone, kept for the next call: one per depth,
// because a callback may spawn or despawn another copy.
using NotifyList = std::vector<Ref<Component>>;

struct PoolState {
    std::unordered_map<InstanceId, std::unique_ptr<TemplatePool>> pools;  // by template id
    std::unordered_map<InstanceId, Instance> instances;                  // by copy id
    std::vector<PendingDespawn> pending;                                 // in request order
    std::vector<Ref<SceneObject>> due;                                   // the clock's, kept
    std::vector<std::unique_ptr<NotifyList>> notifyLists;
    std::size_t notifyDepth = 0;
    Ref<Transform> currentParent;
    Ref<PoolClock> clock;
};

PoolState& State() {
    static PoolState state;
    return state;
}

// Gone, or on its way out (Destroy takes effect at the end of the frame).
bool Gone(const Ref<SceneObject>& object) { return !object || object->IsBeingDestroyed(); }

// Drops copies that no longer exist. A copy whose destruction is only scheduled already leaves the
// available list, so it cannot be handed out again, but its instance entry stays until the handle
// is empty.
void Forget(TemplatePool& pool) {
    PoolState& state = State();
    std::erase_if(pool.available, Gone);
    std::erase_if(state.instances, [&pool](const auto& entry) {
        return entry.second.pool == &pool && !entry.second.object;
    });
}

// The current parent is read only when a container is made, so changing it later does not move
// existing containers.
SceneObject& Container(TemplatePool& pool) {
    if (Gone(pool.container)) {
        SceneObject* container = SceneObject::Create(pool.name + " Pool", State().currentParent.Get());
        pool.container = container;
    }
    return *pool.container;
}

void CancelPending(const SceneObject& instance) {
    std::erase_if(State().pending, [id = instance.GetInstanceID()](const PendingDespawn& p) {
        return p.instance.id() == id;
    });
}

void EnsureClock() {
    PoolState& state = State();
    // The handle turns empty if the clock is destroyed; the next delayed despawn then builds a new
    // one.
    if (state.clock) return;
    SceneObject* holder = SceneObject::Create("Pool Clock");
    holder->SetHideFlags(HideFlags::HideAndDontSave);
    Object::DontDestroyOnLoad(holder);
    state.clock = holder->AddComponent<PoolClock>();
}

// Calls `notify` on the copy's active poolable components; the list is taken first, so that a
// callback that changes the hierarchy does not disturb the walk.
template <class F>
void NotifyPoolables(SceneObject& instance, const char* callback, F notify) {
    PoolState& state = State();
    // A nested call finds the depth one higher and takes the next list: the outer call walks list
    // 0 while a spawn inside its callback fills list 1. The lists sit behind unique_ptr, so
    // growing the vector leaves the outer call's reference valid.
    if (state.notifyDepth == state.notifyLists.size()) state.notifyLists.push_back(std::make_unique<NotifyList>());
    NotifyList& targets = *state.notifyLists[state.notifyDepth];
    // Empties the list and restores the depth on every way out, including an exception; the list
    // keeps its capacity for the next call.
    struct Depth {
        PoolState& state;
        NotifyList& list;
        explicit Depth(PoolState& s, NotifyList& l) : state(s), list(l) { ++state.notifyDepth; }
        ~Depth() {
            list.clear();
            --state.notifyDepth;
        }
    } depth(state, targets);
    instance.ForEachComponentInChildren<IPoolable>(false, [&targets](IPoolable& poolable) {
        targets.emplace_back(dynamic_cast<Component*>(&poolable));
    });
    for (const auto& target : targets) {
        Component* component = target.Get();
        // An earlier callback may have destroyed this component.
        if (!component) continue;
        auto* poolable = dynamic_cast<IPoolable*>(component);
        if (poolable) Detail::Guarded(component, callback, [&] { notify(*poolable); });
    }
}

// Returns a copy to its pool. OnDespawn and the deactivation can each destroy the copy, so the
// handle is tested after both, and only a surviving copy joins the available list. A callback that
// spawns other copies leaves `entry` valid, because inserting into an unordered_map does not move
// its elements.
void DespawnNow(SceneObject& instance, Instance& entry) {
    CancelPending(instance);
    Ref<SceneObject> alive(&instance);
    NotifyPoolables(instance, "OnDespawn", [](IPoolable& p) { p.OnDespawn(); });
    if (!alive) return;
    entry.spawned = false;
    instance.SetActive(false);
    if (!alive) return;
    TemplatePool& pool = *entry.pool;
    instance.transform()->SetParent(Container(pool).transform(), false);
    pool.available.push_back(alive);
}

void PoolClock::Update() {
    PoolState& state = State();
    // The small margin keeps rounding from pushing a request into the next frame. A delay of 0.5
    // requested at 10.0 is due at 10.5: a frame at 10.49 leaves it queued, one at 10.51 takes it.
    const double now = Time::timeAsDouble() + 1e-9;
    std::vector<Ref<SceneObject>>& due = state.due;
    due.clear();
    for (const auto& p : state.pending) {
        if (p.due <= now) due.push_back(p.instance);
    }
    // Due requests leave the queue before the first despawn, because Despawn edits the queue
    // itself and its callbacks may add to it.
    std::erase_if(state.pending, [now](const PendingDespawn& p) { return p.due <= now; });
    for (const auto& instance : due) {
        if (SceneObject* object = instance.Get()) Pool::Despawn(object);
    }
    due.clear();
}

}  // namespace

SceneObject* Pool::Spawn(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    if (!original.IsAlive()) throw std::logic_error("Pool::Spawn: the template has been destroyed");
    PoolState& state = State();
    auto& slot = state.pools[original.GetInstanceID()];
    if (!slot) {
        slot = std::make_unique<TemplatePool>();
        slot->name = original.name();
        slot->templateObject = Ref<SceneObject>(const_cast<SceneObject*>(&original));
    }
    TemplatePool& pool = *slot;
    // Has to run before the available list is read, so that the copy taken from its end still
    // exists.
    Forget(pool);
    Container(pool);

    Ref<SceneObject> copy;
    if (!pool.available.empty()) {
        copy = pool.available.back();
        pool.available.pop_back();
        Transform* transform = copy->transform();
        transform->SetParent(parent, false);
        transform->SetPositionAndRotation(position, rotation);
        transform->SetLocalScale(original.transform()->localScale());
        // Set before activation, so IsSpawned already answers true inside the enable callbacks.
        state.instances[copy.id()].spawned = true;
        copy->SetActive(true);
    } else {
        copy = Object::Instantiate(original, position, rotation, parent);
        if (!copy) return nullptr;
        state.instances[copy.id()] = Instance{&pool, copy, true};
        if (!copy->activeSelf()) copy->SetActive(true);
    }
    if (!copy) return nullptr;
    NotifyPoolables(*copy, "OnSpawn", [](IPoolable& p) { p.OnSpawn(); });
    return copy.Get();
}

void Pool::Despawn(SceneObject* instance, float delay) {
    if (!instance || !instance->IsAlive()) return;
    PoolState& state = State();
    auto found = state.instances.find(instance->GetInstanceID());
    if (found == state.instances.end()) {
        Log::Warning("Pool: cannot despawn an object that no pool handed out", instance);
        return;
    }
    // Stands before the delay branch, so a copy already back in its pool gets no queued request
    // that could hit its next use.
    if (!found->second.spawned) return;
    if (delay > 0.0f) {
        EnsureClock();
        state.pending.push_back({Ref<SceneObject>(instance), Time::timeAsDouble() + delay});
        return;
    }
    DespawnNow(*instance, found->second);
}

bool Pool::IsSpawned(const SceneObject* instance) {
    if (!instance || !instance->IsAlive()) return false;
    const auto& instances = State().instances;
    auto found = instances.find(instance->GetInstanceID());
    return found != instances.end() && found->second.spawned;
}

std::vector<Pool::RegistryEntry> Pool::Registry() {
    std::vector<RegistryEntry> entries;
    for (const auto& [id, pool] : State().pools) entries.push_back({id, pool->templateObject, pool->container});
    return entries;
}

bool Pool::RemoveFromRegistry(InstanceId templateId) {
    PoolState& state = State();
    auto found = state.pools.find(templateId);
    if (found == state.pools.end()) return false;
    const TemplatePool* pool = found->second.get();
    // The pool goes last: its address selects the instances to erase, and a pending request is
    // then recognised as orphaned by its copy missing from that map.
    std::erase_if(state.instances, [pool](const auto& entry) { return entry.second.pool == pool; });
    std::erase_if(state.pending, [&state](const PendingDespawn& p) { return !state.instances.contains(p.instance.id()); });
    state.pools.erase(found);
    return true;
}

void Pool::SetCurrentParent(Transform* parent) { State().currentParent = parent; }

Transform* Pool::CurrentParent() { return State().currentParent.Get(); }

void Pool::ResetForTests() {
    PoolState& state = State();
    state.pending.clear();
    state.instances.clear();
    state.pools.clear();
    state.currentParent = nullptr;
    state.clock = nullptr;
}

}  // namespace Engine
