/*
 * Drives behaviours from Awake to OnDestroy and keeps the ordered lists that the frame phases
 * walk. Activity flags are computed first, then Reconcile compares them with what each behaviour
 * was last told and calls Awake, OnEnable or OnDisable; Start is queued and run later in phase
 * order. Objects entering or leaving a scene are merely noted, and the next read of the order
 * applies those notes or rebuilds the lists. CoreState is shared by all of this: callbackDepth
 * holds back the freeing of destroyed objects while callbacks are on the stack, and liveEpoch
 * tells the walks that their cached positions are stale.
 */
#include "platform/core/Lifecycle.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/core/CoreState.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/time/RoutineScheduler.h"
#include "platform/time/Time.h"

namespace Engine::Detail {

namespace {

using SO = SceneObjectAccess;
using CA = ComponentAccess;
using BA = BehaviourAccess;

// Must run with callbackDepth above zero. Bury then parks whatever a destructor gives up, and the
// loop takes it in its next round instead of freeing it recursively.
void FlushGraveyard() {
    CoreState& core = Core();
    // Destructors may destroy further objects: keep going until nothing is left.
    while (!core.graveyard.empty() || !core.sceneGraveyard.empty()) {
        // The lists are moved to locals because a destructor may push into core.graveyard while
        // this batch is being freed, which would disturb a vector in the middle of clearing. The
        // clear calls on the core lists make the moved-from vectors definitely empty.
        auto objects = std::move(core.graveyard);
        auto scenes = std::move(core.sceneGraveyard);
        core.graveyard.clear();
        core.sceneGraveyard.clear();
        objects.clear();
        scenes.clear();
    }
}

// Appends in hierarchy order: an object's own behaviours in component order, then each child's
// subtree. With onlyActive an inactive object cuts off its whole subtree, which loses nothing
// because PropagateFrom never leaves an active child under an inactive parent.
void CollectInto(SceneObject& object, bool onlyActive, BehaviourList& out) {
    if (onlyActive && !object.activeInHierarchy()) return;
    for (const auto& component : SO::Components(object)) {
        if (auto* behaviour = CastComponent<Behaviour>(component.get())) out.emplace_back(behaviour);
    }
    for (const auto& child : SO::Children(object)) CollectInto(*child, onlyActive, out);
}

}  // namespace

bool HasBehaviour(const SceneObject& object) {
    for (const auto& component : SO::Components(object)) {
        if (CastComponent<Behaviour>(component.get())) return true;
    }
    for (const auto& child : SO::Children(object)) {
        if (HasBehaviour(*child)) return true;
    }
    return false;
}

namespace {

// With dying false this just hides the subtree, as for a destroy request that is due but not yet
// processed. With dying true the behaviours also stop being live, so liveEpoch moves to make
// running walks check their entries again.
void MarkSubtree(SceneObject& object, bool dying) {
    SO::Hidden(object) = true;
    if (dying) SO::Dying(object) = true;
    if (dying) ++Core().liveEpoch;
    for (const auto& component : SO::Components(object)) {
        CA::Hidden(*component) = true;
        if (dying) CA::Dying(*component) = true;
    }
    for (const auto& child : SO::Children(object)) MarkSubtree(*child, dying);
}

void SetSceneRecursive(SceneObject& object, Scene* scene) {
    SO::OwnerScene(object) = scene;
    for (const auto& child : SO::Children(object)) SetSceneRecursive(*child, scene);
}

// Writes flags and calls nothing; the callbacks follow when the subtree is reconciled. An object
// with ActiveSelf set under an inactive parent gets false, and so does everything below it.
void PropagateFrom(SceneObject& object, bool parentActive) {
    bool active = SO::ActiveSelf(object) && parentActive;
    SO::ActiveInHierarchy(object) = active;
    for (const auto& child : SO::Children(object)) PropagateFrom(*child, active);
}

}  // namespace

CoreState& Core() {
    static CoreState state;
    return state;
}

CallbackScope::CallbackScope() { ++Core().callbackDepth; }

// Ending the outermost scope is what frees buried objects. Raising the depth again during the
// flush keeps scopes opened by destructors from reaching zero and starting a second flush inside
// the first.
CallbackScope::~CallbackScope() {
    CoreState& core = Core();
    if (--core.callbackDepth == 0 && (!core.graveyard.empty() || !core.sceneGraveyard.empty())) {
        ++core.callbackDepth;  // destructors run as engine code, not as a fresh top level
        FlushGraveyard();
        --core.callbackDepth;
    }
}

// Rethrows the stored exception to learn its type. Anything not derived from std::exception is
// swallowed here and logged as "unknown exception".
void LogCallbackFailure(const Object* context, std::string_view callback, std::exception_ptr error) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error(fmt::format("{}: {}", callback, what), context);
}

// Takes ownership. Outside any callback scope the object is freed at once; inside one it is parked
// until the outermost scope ends, so callers up the stack may still read its flags through plain
// pointers.
void Bury(std::unique_ptr<Object> object) {
    if (!object) return;
    CoreState& core = Core();
    if (core.callbackDepth == 0) {
        object.reset();
        return;
    }
    core.graveyard.push_back(std::move(object));
}

// A scene that is not in core.scenes is left alone.
void BuryScene(Scene& scene) {
    CoreState& core = Core();
    auto it = std::find_if(core.scenes.begin(), core.scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == core.scenes.end()) return;
    // Taken out before the erase, so that the scene's destructor runs after the vector is
    // consistent again and not in the middle of shifting its elements.
    std::unique_ptr<Scene> owned = std::move(*it);
    core.scenes.erase(it);
    if (core.callbackDepth == 0) return;  // freed here
    core.sceneGraveyard.push_back(std::move(owned));
}

// Brings one behaviour in line with its object's activity and its own enabled flag. Calling it
// again without a change does nothing. On an active object a disabled behaviour still gets Awake
// but no OnEnable; on an inactive object it gets neither until the object becomes active.
void Reconcile(Behaviour& behaviour) {
    // Keeps the behaviour's memory valid to the end of this method even if a callback destroys it,
    // which the checks after Awake rely on.
    CallbackScope scope;
    if (!behaviour.IsAlive() || CA::IsDying(behaviour)) return;
    SceneObject* object = behaviour.sceneObject();
    if (!object || SO::IsDying(*object)) return;
    if (object->activeInHierarchy() && !BA::Awakened(behaviour)) {
        // Set before the call, so that a Reconcile started from inside Awake does not call Awake a
        // second time.
        BA::Awakened(behaviour) = true;
        Guarded(&behaviour, "Awake", [&] { BA::Awake(behaviour); });
        if (!behaviour.IsAlive() || CA::IsDying(behaviour) || SO::IsDying(*object)) return;
    }
    // Computed after Awake, because Awake may itself have changed the enabled flag or the object's
    // activity.
    bool wanted = object->activeInHierarchy() && behaviour.enabled() && BA::Awakened(behaviour);
    bool& delivered = BA::EnableDelivered(behaviour);
    if (wanted && !delivered) {
        // Recorded before OnEnable runs. If OnEnable leads to a nested Reconcile that no longer
        // wants the behaviour enabled, that call sees the delivery and sends the matching
        // OnDisable.
        delivered = true;
        ++Core().liveEpoch;
        if (!BA::Started(behaviour)) QueueStart(behaviour);
        Guarded(&behaviour, "OnEnable", [&] { BA::OnEnable(behaviour); });
    } else if (!wanted && delivered) {
        delivered = false;
        ++Core().liveEpoch;
        Guarded(&behaviour, "OnDisable", [&] { BA::OnDisable(behaviour); });
    }
}

// Call this before ActivateSubtree or DeactivateSubtree, which read the flags written here. A root
// object takes its start value from its scene: no scene, or one that is not live, makes the whole
// subtree inactive.
void PropagateActivity(SceneObject& object) {
    SceneObject* parent = SO::Parent(object);
    Scene* scene = SO::OwnerScene(object);
    bool parentActive = parent ? parent->activeInHierarchy() : (scene && SceneAccess::IsLive(*scene));
    PropagateFrom(object, parentActive);
}

BehaviourList CollectBehaviours(const std::vector<SceneObject*>& roots, bool onlyActive) {
    BehaviourList list;
    for (SceneObject* root : roots) {
        if (root) CollectInto(*root, onlyActive, list);
    }
    SortByExecutionOrder(list);
    return list;
}

// Sorts by execution order and keeps the incoming hierarchy order among equals. For orders 0, -5,
// 0 the keys (0,0), (-5,1), (0,2) become (-5,1), (0,0), (0,2), so the second behaviour moves to
// the front and the other two keep their sequence.
void SortByExecutionOrder(BehaviourList& list) {
    // Scratch lists kept from call to call: orders are taken on the main thread, one at a time.
    static std::vector<std::pair<int, std::size_t>> keys;
    static BehaviourList sorted;
    keys.clear();
    bool anyOrder = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i].Get();
        // A reference whose target has died counts as order 0 and stays in the list; the callers
        // skip it when they read it.
        int order = b ? ExecutionOrder::Of(*b) : 0;
        anyOrder = anyOrder || order != 0;
        keys.emplace_back(order, i);
    }
    // With no priority other than 0 the hierarchy order is already the final one.
    if (!anyOrder) return;
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    sorted.clear();
    for (const auto& key : keys) sorted.push_back(std::move(list[key.second]));
    list.swap(sorted);
    sorted.clear();
}

namespace {

// Behaviour lists for activation cascades, one per nesting level (a callback of a cascade may
// start another): each level keeps its room from one cascade to the next.
class ScratchList {
public:
    ScratchList() {
        auto& levels = Levels();
        // The lists sit behind unique_ptr so that adding a level, which may move the vector's
        // elements, leaves the list_ pointers of the outer levels valid.
        if (depth_ == levels.size()) levels.push_back(std::make_unique<BehaviourList>());
        list_ = levels[depth_++].get();
        list_->clear();
    }
    ~ScratchList() {
        // Drops the references but keeps the capacity. Levels must be released in reverse order of
        // taking, which holds as long as ScratchList is used as a local variable.
        list_->clear();
        --depth_;
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    BehaviourList& list() { return *list_; }

private:
    static std::vector<std::unique_ptr<BehaviourList>>& Levels() {
        static std::vector<std::unique_ptr<BehaviourList>> levels;
        return levels;
    }
    static inline std::size_t depth_ = 0;
    BehaviourList* list_ = nullptr;
};

// Awake and OnEnable of one behaviour both run before the next behaviour's Awake. The list may
// hold behaviours that an earlier callback destroyed; their references yield null and are skipped.
void ReconcileAll(const BehaviourList& list) {
    for (const Ref<Behaviour>& ref : list) {
        if (Behaviour* b = ref.Get()) Reconcile(*b);
    }
}

}  // namespace

// Gathers the behaviours of all roots before sorting, so that execution order holds across the
// roots and not merely within each one.
void ActivateSubtrees(const std::vector<SceneObject*>& roots) {
    CallbackScope scope;
    // Declared after the scope and therefore released before it: the references are dropped and
    // the level is free again by the time buried objects are destroyed.
    ScratchList scratch;
    for (SceneObject* root : roots) {
        if (root) CollectInto(*root, true, scratch.list());
    }
    SortByExecutionOrder(scratch.list());
    ReconcileAll(scratch.list());
}

void ActivateSubtree(SceneObject& root) {
    CallbackScope scope;
    ScratchList scratch;
    CollectInto(root, true, scratch.list());
    SortByExecutionOrder(scratch.list());
    ReconcileAll(scratch.list());
}

void DeactivateSubtree(SceneObject& root) {
    CallbackScope scope;
    ScratchList scratch;
    BehaviourList& list = scratch.list();
    // Inactive objects are included because the activity flags are already off at this point;
    // collecting active ones alone would miss the very behaviours that need OnDisable.
    CollectInto(root, false, list);
    SortByExecutionOrder(list);
    ReconcileAll(list);
    // Routines stop after the OnDisable callbacks, and activity is read afresh: a behaviour whose
    // object was activated again by one of those callbacks keeps its routines. Disabling a
    // behaviour on an active object does not stop them here either.
    for (const Ref<Behaviour>& ref : list) {
        Behaviour* b = ref.Get();
        if (b && b->sceneObject() && !b->sceneObject()->activeInHierarchy()) RoutineScheduler::Instance().StopAll(*b);
    }
}

namespace {

// Goes through raw in order, so the phase lists inherit its sorting. raw and phases are parallel
// arrays, and a behaviour appears in as many phase lists as it has phase bits.
void FillPhaseLists(CoreState::OrderedLists& lists) {
    lists.fixedUpdate.clear();
    lists.update.clear();
    lists.lateUpdate.clear();
    for (std::size_t i = 0; i < lists.raw.size(); ++i) {
        Behaviour* behaviour = lists.raw[i];
        const std::uint8_t phases = lists.phases[i];
        if (phases & kFixedUpdatePhase) lists.fixedUpdate.push_back(behaviour);
        if (phases & kUpdatePhase) lists.update.push_back(behaviour);
        if (phases & kLateUpdatePhase) lists.lateUpdate.push_back(behaviour);
    }
}

// Takes the live scenes in list order and the kept scene last. HierarchyKey numbers the scenes the
// same way, and both must agree or behaviours inserted later would land in the wrong place.
void RebuildFromHierarchy(CoreState& core, CoreState::OrderedLists& lists) {
    static std::vector<SceneObject*> roots;
    roots.clear();
    for (const auto& scene : core.scenes) {
        if (!SceneAccess::IsLive(*scene)) continue;
        for (const auto& root : SceneAccess::Roots(*scene)) roots.push_back(root.get());
    }
    if (core.kept) {
        for (const auto& root : SceneAccess::Roots(*core.kept)) roots.push_back(root.get());
    }
    lists.all.clear();
    for (SceneObject* root : roots) CollectInto(*root, false, lists.all);
    SortByExecutionOrder(lists.all);
    lists.raw.clear();
    lists.phases.clear();
    for (const Ref<Behaviour>& ref : lists.all) {
        Behaviour* behaviour = ref.Get();
        BA::Listed(*behaviour) = true;
        lists.raw.push_back(behaviour);
        lists.phases.push_back(BehaviourPhases::Of(*behaviour));
    }
    FillPhaseLists(lists);
}

// A behaviour's place in phase order: its execution order, then its object's hierarchy key
// followed by -1 and its index among the object's components (an object's own behaviours come
// before those of its children, whose keys go on with a sibling index of 0 or more).
struct PlaceKey {
    int order = 0;
    std::vector<int> key;
};

// For the second component of the third root in the first scene the key is {0, 2, -1, 1}. A
// behaviour on that root's first child starts with {0, 2, 0}, which compares greater because -1 is
// below 0, so the parent's behaviours come first.
void HierarchyPlaceOf(Behaviour& behaviour, PlaceKey& place) {
    SceneObject* object = behaviour.sceneObject();
    HierarchyKey(*object, place.key);
    const auto& components = SO::Components(*object);
    int index = 0;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (components[i].get() == &behaviour) index = static_cast<int>(i);
    }
    place.key.push_back(-1);
    place.key.push_back(index);
}

void PlaceOf(Behaviour& behaviour, PlaceKey& place) {
    place.order = ExecutionOrder::Of(behaviour);
    HierarchyPlaceOf(behaviour, place);
}

// The kept scene is held apart from core.scenes and counts as live without asking IsLive.
bool InLiveScene(SceneObject& object) {
    Scene* scene = SO::OwnerScene(object);
    if (!scene) return false;
    const CoreState& core = Core();
    return scene == core.kept.get() || SceneAccess::IsLive(*scene);
}

void CollectUnlisted(SceneObject& object, BehaviourList& out) {
    for (const auto& component : SO::Components(object)) {
        auto* behaviour = CastComponent<Behaviour>(component.get());
        if (behaviour && !BA::Listed(*behaviour) && !CA::IsDying(*behaviour)) out.emplace_back(behaviour);
    }
    for (const auto& child : SO::Children(object)) CollectUnlisted(*child, out);
}

// The changes noted since the lists were last read, applied in place: the behaviours that left
// are dropped, those that joined are put at their place by a binary search. False when so many
// joined that a rebuild from the hierarchy is cheaper.
bool ApplyNotedChanges(CoreState& core, CoreState::OrderedLists& lists) {
    if (!core.left.empty()) {
        // Sorted for the binary search below. These pointers are compared and never followed,
        // since the behaviours behind them may already be freed.
        std::sort(core.left.begin(), core.left.end());
        // Closes the gaps in the three parallel arrays in one pass. With A, B, C, D and B leaving,
        // C moves to place 1, D to place 2, and the arrays shrink to 3.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < lists.raw.size(); ++i) {
            if (std::binary_search(core.left.begin(), core.left.end(), lists.raw[i])) continue;
            if (kept != i) {
                lists.all[kept] = std::move(lists.all[i]);
                lists.raw[kept] = lists.raw[i];
                lists.phases[kept] = lists.phases[i];
            }
            ++kept;
        }
        lists.all.resize(kept);
        lists.raw.resize(kept);
        lists.phases.resize(kept);
    }
    static BehaviourList joining;
    joining.clear();
    for (const Ref<Object>& ref : core.joined) {
        auto* object = static_cast<SceneObject*>(ref.Get());
        if (!object || SO::IsDying(*object) || !InLiveScene(*object)) continue;
        CollectUnlisted(*object, joining);
    }
    // 100 joining behaviours against 300 listed exceed both 64 and 75, so the lists are rebuilt;
    // against 1000 listed they stay under 250 and are inserted one by one.
    if (joining.size() > 64 && joining.size() > lists.all.size() / 4) return false;
    static PlaceKey wanted;
    static PlaceKey probe;
    for (const Ref<Behaviour>& ref : joining) {
        Behaviour* behaviour = ref.Get();
        // An object noted twice, or noted together with one of its ancestors, puts the same
        // behaviour into joining more than once. The Listed flag set after the first insertion
        // stops the repeats.
        if (!behaviour || BA::Listed(*behaviour)) continue;
        PlaceOf(*behaviour, wanted);
        // The first listed behaviour that comes after the new one.
        std::size_t low = 0;
        std::size_t high = lists.all.size();
        // Entries before low come before the new behaviour and entries from high on do not. This
        // needs the list to be sorted already, which is why those that left were dropped first.
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            // The hierarchy is looked at only within the new behaviour's execution order.
            Behaviour& listed = *lists.raw[mid];
            const int order = ExecutionOrder::Of(listed);
            bool before = order < wanted.order;
            if (order == wanted.order) {
                HierarchyPlaceOf(listed, probe);
                before = probe.key < wanted.key;
            }
            if (before) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        const auto at = static_cast<std::ptrdiff_t>(low);
        // all, raw and phases are indexed together and must receive the new entry at the same
        // position.
        lists.all.insert(lists.all.begin() + at, ref);
        lists.raw.insert(lists.raw.begin() + at, behaviour);
        lists.phases.insert(lists.phases.begin() + at, BehaviourPhases::Of(*behaviour));
        BA::Listed(*behaviour) = true;
    }
    joining.clear();
    FillPhaseLists(lists);
    return true;
}

// Returns the current lists, bringing them up to date first if anything changed. The reference
// stays valid across later calls only while phaseDepth is above zero or a shared pointer to the
// lists is held.
const CoreState::OrderedLists& OrderedLists() {
    CoreState& core = Core();
    const bool changes = !core.left.empty() || !core.joined.empty();
    if (core.orderDirty || !core.ordered || changes) {
        // The lists are changed in place when nobody walks or holds them, so that they keep
        // their room; a list still in use is copied and retired.
        std::shared_ptr<CoreState::OrderedLists> lists;
        // A use count of 1 means that no result of OrderedBehaviours is still held; phaseDepth
        // covers the frame walks, which use a plain reference and do not show up in the count.
        if (core.ordered && core.phaseDepth == 0 && core.ordered.use_count() == 1) {
            lists = std::const_pointer_cast<CoreState::OrderedLists>(std::move(core.ordered));
        } else if (core.ordered && !core.orderDirty) {
            lists = std::make_shared<CoreState::OrderedLists>(*core.ordered);
        } else {
            lists = std::make_shared<CoreState::OrderedLists>();
        }
        // A dirty order skips the noted changes altogether, since existing entries may no longer
        // be sorted. A rebuild reads the hierarchy as it is now, so the notes can be dropped
        // either way.
        if (core.orderDirty || !ApplyNotedChanges(core, *lists)) RebuildFromHierarchy(core, *lists);
        core.left.clear();
        core.joined.clear();
        // A walk further up the stack may still be reading the old lists through its reference.
        if (core.phaseDepth > 0 && core.ordered) core.retiredLists.push_back(std::move(core.ordered));
        core.ordered = std::move(lists);
        core.orderDirty = false;
        ++core.liveEpoch;  // the places of the live behaviours moved
    }
    return *core.ordered;
}

}  // namespace

// The result points at the behaviour list but shares ownership of the whole set of lists. Holding
// it makes OrderedLists work on a new object instead of changing the one being read.
std::shared_ptr<const BehaviourList> OrderedBehaviours() {
    OrderedLists();
    const auto& ordered = Core().ordered;
    return std::shared_ptr<const BehaviourList>(ordered, &ordered->all);
}

// Forces a full rebuild at the next read. It is needed when places of already listed behaviours
// may change, which NoteLeaving and NoteJoining cannot express.
void MarkOrderDirty() {
    CoreState& core = Core();
    core.orderDirty = true;
    ++core.hierarchyEpoch;
}

namespace {

// Clears the Listed flag of the subtree's behaviours, noting those that were listed; true when
// it holds any behaviour.
bool Unlist(SceneObject& object, std::vector<const Behaviour*>& left) {
    bool any = false;
    for (const auto& component : SO::Components(object)) {
        if (auto* behaviour = CastComponent<Behaviour>(component.get())) {
            any = true;
            if (BA::Listed(*behaviour)) {
                BA::Listed(*behaviour) = false;
                left.push_back(behaviour);
            }
        }
    }
    // The recursive call stands first so that it always runs; with `any` on the left, children
    // after the first hit would keep their Listed flag.
    for (const auto& child : SO::Children(object)) any = Unlist(*child, left) || any;
    return any;
}

}  // namespace

// Clears the Listed flags right away, while the lists keep the pointers until they are next read.
// An object that is moved therefore counts as new when it joins again and gets a fresh place.
void NoteLeaving(SceneObject& object) {
    CoreState& core = Core();
    // Objects without behaviours leave the order of every behaviour (and canvas) as it was.
    if (!Unlist(object, core.left)) return;
    ++core.hierarchyEpoch;
}

// Stores a reference to the object and not its behaviours. They are gathered when the order is
// read, by which time the object may have died, moved or gained components.
void NoteJoining(SceneObject& object) {
    if (!HasBehaviour(object)) return;
    CoreState& core = Core();
    core.joined.emplace_back(&object);
    ++core.hierarchyEpoch;
}

std::uint64_t HierarchyEpoch() { return Core().hierarchyEpoch; }

// Writes the path from the scene down to the object, so that comparing two keys gives hierarchy
// order. The third child of the first root in the second scene pushes 2, 0, 1 and reverses them to
// {1, 0, 2}. The key is empty when the object has no scene or its scene is not registered.
void HierarchyKey(const SceneObject& object, std::vector<int>& key) {
    key.clear();
    const auto indexIn = [](const std::vector<std::unique_ptr<SceneObject>>& list, const SceneObject& o) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].get() == &o) return static_cast<int>(i);
        }
        return -1;
    };
    // The accessors are for the engine's own writes; nothing is changed here.
    SceneObject* o = const_cast<SceneObject*>(&object);
    // Ends with o at the topmost ancestor, whose index among the scene's roots is looked up next.
    for (SceneObject* p = SO::Parent(*o); p; o = p, p = SO::Parent(*o)) key.push_back(indexIn(SO::Children(*p), *o));
    Scene* scene = SO::OwnerScene(*o);
    if (!scene) {
        key.clear();
        return;
    }
    key.push_back(indexIn(SceneAccess::Roots(*scene), *o));
    CoreState& core = Core();
    int sceneIndex = -1;
    for (std::size_t i = 0; i < core.scenes.size(); ++i) {
        if (core.scenes[i].get() == scene) sceneIndex = static_cast<int>(i);
    }
    if (scene == core.kept.get()) sceneIndex = static_cast<int>(core.scenes.size());
    if (sceneIndex < 0) {
        key.clear();
        return;
    }
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
}

// Sets a flag and raises a count; no queue is kept, and RunPendingStarts finds the flagged
// behaviours in phase order. The early return keeps a behaviour from being counted twice.
void QueueStart(Behaviour& behaviour) {
    if (BA::StartQueued(behaviour)) return;
    BA::StartQueued(behaviour) = true;
    ++Core().pendingStarts;
}

void RunPendingStarts() {
    CoreState& core = Core();
    CallbackScope scope;
    // Starts may enable further behaviours; those start in the same phase.
    for (int round = 0; core.pendingStarts > 0 && round < 64; ++round) {
        // Reset before the walk, so that a behaviour queued by a Start callback raises the count
        // again and causes another round.
        core.pendingStarts = 0;
        auto list = OrderedBehaviours();
        for (const Ref<Behaviour>& ref : *list) {
            Behaviour* b = ref.Get();
            if (!b || !BA::StartQueued(*b)) continue;
            BA::StartQueued(*b) = false;
            // A behaviour disabled before its Start is passed over with Started still false, so
            // the next OnEnable queues it again.
            if (BA::Started(*b) || !BA::EnableDelivered(*b) || CA::IsDying(*b)) continue;
            BA::Started(*b) = true;
            ++core.liveEpoch;
            Guarded(b, "Start", [&] { BA::Start(*b); });
        }
    }
}

void DispatchPhase(std::string_view callback, void (*call)(Behaviour&)) {
    CallbackScope scope;
    // Holding the list fixes who is visited: behaviours added by a callback wait for the next
    // dispatch, and those killed meanwhile read as null.
    auto list = OrderedBehaviours();
    for (const Ref<Behaviour>& ref : *list) {
        Behaviour* b = ref.Get();
        if (!b || !BA::Started(*b) || !BA::EnableDelivered(*b) || CA::IsDying(*b)) continue;
        Guarded(b, callback, [&] { call(*b); });
    }
}

// Asks for Awakened and not Started, so unlike DispatchPhase it also reaches enabled behaviours
// whose Start is still pending.
void DispatchAll(std::string_view callback, void (*call)(Behaviour&, bool), bool value) {
    CallbackScope scope;
    auto list = OrderedBehaviours();
    for (const Ref<Behaviour>& ref : *list) {
        Behaviour* b = ref.Get();
        if (!b || !BA::Awakened(*b) || !BA::EnableDelivered(*b) || CA::IsDying(*b)) continue;
        Guarded(b, callback, [&] { call(*b, value); });
    }
}

namespace {

// Code that changes one of these flags must also raise liveEpoch when the result may differ, or
// Walk would keep using positions found earlier.
bool Live(Behaviour& b) { return !CA::IsDying(b) && BA::Started(b) && BA::EnableDelivered(b); }

// Calls one behaviour of a walk; true when it counts as called (see DispatchFramePhase).
template <void (*Call)(Behaviour&)>
bool Visit(Behaviour& b, std::string_view callback) {
    // An idle FixedUpdate is still called but does not count. Idleness is read before the call,
    // because the call itself may change it, and a call that throws counts like any other.
    bool called = true;
    // Not `if constexpr`: a sanitizer build of a shared library cannot compare function
    // addresses at compile time; the optimiser folds the test where it can.
    if (Call == &BA::FixedUpdate) called = !BA::FixedUpdateIdle(b);
    try {
        Call(b);
    } catch (...) {
        LogCallbackFailure(&b, callback, std::current_exception());
    }
    return called;
}

template <void (*Call)(Behaviour&)>
bool Walk(const std::vector<Behaviour*>& list, CoreState::OrderedLists::LivePlaces& live, std::string_view callback) {
    CoreState& core = Core();
    bool called = false;
    const std::size_t count = list.size();
    // The positions of live entries are kept between frames and searched again only after
    // liveEpoch has moved.
    if (live.epoch != core.liveEpoch) {
        live.at.clear();
        for (std::size_t i = 0; i < count; ++i) {
            // Behaviours lie apart in memory; asking for the next ones early hides most of the
            // wait. (The flags checked lie one cache line after the start of the object.)
            if (i + 8 < count) {
                const char* ahead = reinterpret_cast<const char*>(list[i + 8]);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            if (Live(*list[i])) live.at.push_back(static_cast<std::uint32_t>(i));
        }
        live.epoch = core.liveEpoch;
    }
    // While no callback changes who is live, the places found are exactly the ones a check of
    // every entry would call. Once one does, the rest of the list is checked entry by entry.
    const std::uint64_t epoch = live.epoch;
    // Where the entry-by-entry check takes over. With live places 0, 3, 5 and a change made by the
    // callback at 3, the fast loop stops with next at 4 and the rest are tested one at a time, so
    // nobody is called twice.
    std::size_t next = 0;
    // The epoch is compared with a local copy because a nested walk may refresh the same places.
    // It does so only when the epoch has moved, and that ends this loop before it reads them
    // again.
    for (std::size_t k = 0; k < live.at.size() && core.liveEpoch == epoch; ++k) {
        const std::size_t i = live.at[k];
        next = i + 1;
        called = Visit<Call>(*list[i], callback) || called;
    }
    if (core.liveEpoch == epoch) return called;
    // The plain pointers can still be read here: the scope opened by DispatchFramePhase keeps
    // destroyed behaviours in the graveyard, and their Dying flag makes Live reject them.
    for (std::size_t i = next; i < count; ++i) {
        Behaviour* b = list[i];
        if (Live(*b)) called = Visit<Call>(*b, callback) || called;
    }
    return called;
}

}  // namespace

bool DispatchFramePhase(FramePhase phase) {
    CoreState& core = Core();
    CallbackScope scope;
    const CoreState::OrderedLists& lists = OrderedLists();
    // The walk holds no reference count: lists rebuilt meanwhile (objects added or destroyed by a
    // callback) are kept aside until the outermost walk ends.
    ++core.phaseDepth;
    bool called = false;
    switch (phase) {
        case FramePhase::FixedUpdate:
            called = Walk<&BA::FixedUpdate>(lists.fixedUpdate, lists.fixedUpdateLive, "FixedUpdate");
            break;
        case FramePhase::Update: called = Walk<&BA::Update>(lists.update, lists.updateLive, "Update"); break;
        case FramePhase::LateUpdate:
            called = Walk<&BA::LateUpdate>(lists.lateUpdate, lists.lateUpdateLive, "LateUpdate");
            break;
    }
    // A nested dispatch must not clear the retired lists, since an outer walk may be reading one
    // of them.
    if (--core.phaseDepth == 0) core.retiredLists.clear();
    return called;
}

void RequestDestroy(Object& object, float delay) {
    if (!object.IsAlive()) return;
    auto* sceneObject = dynamic_cast<SceneObject*>(&object);
    auto* component = dynamic_cast<Component*>(&object);
    if (!sceneObject && !component) {
        Log::Error("Destroy: only scene objects and components can be destroyed", &object);
        return;
    }
    if (component && dynamic_cast<Transform*>(component)) {
        Log::Error("Destroy: a Transform cannot be destroyed; destroy its scene object instead", &object);
        return;
    }
    // Hidden at once, while OnDisable and OnDestroy wait for ProcessDestroyRequests. A delayed
    // target stays visible until its request is processed.
    if (delay <= 0.0f) {
        if (sceneObject) {
            MarkSubtree(*sceneObject, false);
        } else {
            CA::Hidden(*component) = true;
        }
    }
    // A delay of 2 at time 10 is due at 12; a negative delay counts as 0.
    Core().destroyRequests.push_back({Ref<Object>(&object), Time::timeAsDouble() + std::max(0.0f, delay)});
}

void ProcessDestroyRequests() {
    CoreState& core = Core();
    CallbackScope scope;
    // The small allowance keeps rounding from holding back a request that is due at this very
    // time.
    const double now = Time::timeAsDouble() + 1e-9;
    std::size_t i = 0;
    while (i < core.destroyRequests.size()) {
        // Copied, because callbacks may add requests and so move the vector's elements.
        DestroyRequest request = core.destroyRequests[i];
        Object* target = request.target.Get();
        if (!target) {
            core.destroyRequests.erase(core.destroyRequests.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (request.due > now) {
            ++i;
            continue;
        }
        // Removed before the target is destroyed, so that callbacks do not find the request again.
        // The index stays put because the next request has moved into this slot; requests appended
        // meanwhile are reached in the same pass.
        core.destroyRequests.erase(core.destroyRequests.begin() + static_cast<std::ptrdiff_t>(i));
        if (auto* sceneObject = dynamic_cast<SceneObject*>(target)) {
            DestroyObjectsNow({sceneObject});
        } else if (auto* component = dynamic_cast<Component*>(target)) {
            DestroyComponentNow(*component);
        }
    }
}

// Hands ownership to the caller, or null if the object is in neither its parent's nor its scene's
// list. The owner scene is left as it was; AttachObject or KillSubtree sets it next.
std::unique_ptr<SceneObject> DetachObject(SceneObject& object) {
    std::unique_ptr<SceneObject> owned;
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == &object; });
        if (it == list.end()) return;
        owned = std::move(*it);
        list.erase(it);
    };
    if (SceneObject* parent = SO::Parent(object)) {
        take(SO::Children(*parent));
    } else if (Scene* scene = SO::OwnerScene(object)) {
        take(SceneAccess::Roots(*scene));
    }
    SO::Parent(object) = nullptr;
    NoteLeaving(object);
    return owned;
}

// Needs a non-null object and, without a parent, a non-null scene. With a parent the scene
// argument is ignored in favour of the parent's scene. Activity flags are not updated here; that
// is the job of PropagateActivity.
void AttachObject(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene* scene) {
    // Taken first, because the pointer is moved into its new list before the object is last used.
    SceneObject& o = *object;
    if (parent) {
        SO::Parent(o) = parent;
        SetSceneRecursive(o, SO::OwnerScene(*parent));
        SO::Children(*parent).push_back(std::move(object));
    } else {
        SO::Parent(o) = nullptr;
        SetSceneRecursive(o, scene);
        SceneAccess::Roots(*scene).push_back(std::move(object));
    }
    TransformAccess::ParentChanged(*o.transform());
    NoteJoining(o);
}

// Marks the subtree dead without calling any behaviour and without freeing memory. Children go
// before their parent.
void KillSubtree(SceneObject& object) {
    SO::Hidden(object) = true;
    SO::Dying(object) = true;
    ++Core().liveEpoch;
    for (const auto& component : SO::Components(object)) {
        CA::Hidden(*component) = true;
        CA::Dying(*component) = true;
        ObjectAccess::Kill(*component);
    }
    for (const auto& child : SO::Children(object)) KillSubtree(*child);
    SO::OwnerScene(object) = nullptr;
    ObjectAccess::Kill(object);
}

// Works in passes over the whole batch: OnDisable for everyone, then routines, then OnDestroy, and
// detaching last, so that callbacks still find the hierarchy in place.
void DestroyObjectsNow(const std::vector<SceneObject*>& roots) {
    CallbackScope scope;
    std::vector<Ref<SceneObject>> targets;
    std::vector<SceneObject*> alive;
    for (SceneObject* root : roots) {
        // Marking a root also marks its descendants, so a root listed twice, or a child listed
        // after its parent, is dropped here.
        if (!root || !root->IsAlive() || SO::IsDying(*root)) continue;
        MarkSubtree(*root, true);
        targets.emplace_back(root);
        alive.push_back(root);
    }
    if (targets.empty()) return;
    // A child listed before its parent is collected twice. Clearing EnableDelivered and Awakened
    // before the calls below still gives it one OnDisable and one OnDestroy.
    BehaviourList list = CollectBehaviours(alive, false);
    for (const Ref<Behaviour>& ref : list) {
        Behaviour* b = ref.Get();
        if (!b || !BA::EnableDelivered(*b)) continue;
        BA::EnableDelivered(*b) = false;
        ++Core().liveEpoch;
        Guarded(b, "OnDisable", [&] { BA::OnDisable(*b); });
    }
    for (const Ref<Behaviour>& ref : list) {
        if (Behaviour* b = ref.Get()) RoutineScheduler::Instance().StopAll(*b);
    }
    for (const Ref<Behaviour>& ref : list) {
        Behaviour* b = ref.Get();
        if (!b || !BA::Awakened(*b)) continue;
        BA::Awakened(*b) = false;  // OnDestroy runs once, even if a callback destroys an ancestor
        Guarded(b, "OnDestroy", [&] { BA::OnDestroy(*b); });
    }
    for (const Ref<SceneObject>& ref : targets) {
        SceneObject* root = ref.Get();
        if (!root) continue;  // died with an ancestor destroyed by a callback
        // Must come before KillSubtree, which clears the owner scene that DetachObject needs to
        // find a root object's list.
        std::unique_ptr<SceneObject> owned = DetachObject(*root);
        KillSubtree(*root);
        Bury(std::move(owned));
    }
}

void DestroyComponentNow(Component& component) {
    CallbackScope scope;
    if (!component.IsAlive() || CA::IsDying(component)) return;
    if (dynamic_cast<Transform*>(&component)) {
        Log::Error("DestroyImmediate: a Transform cannot be destroyed; destroy its scene object instead", &component);
        return;
    }
    CoreState& core = Core();
    CA::Hidden(component) = true;
    CA::Dying(component) = true;
    ++Core().liveEpoch;
    if (auto* b = CastComponent<Behaviour>(&component)) {
        if (BA::EnableDelivered(*b)) {
            BA::EnableDelivered(*b) = false;
            Guarded(b, "OnDisable", [&] { BA::OnDisable(*b); });
        }
        RoutineScheduler::Instance().StopAll(*b);
        // A behaviour that never got Awake gets no OnDestroy.
        if (BA::Awakened(*b)) {
            BA::Awakened(*b) = false;
            Guarded(b, "OnDestroy", [&] { BA::OnDestroy(*b); });
        }
    }
    if (!component.IsAlive()) return;  // its object was destroyed meanwhile
    SceneObject* owner = component.sceneObject();
    auto& list = SO::Components(*owner);
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    std::unique_ptr<Component> owned;
    if (it != list.end()) {
        owned = std::move(*it);
        list.erase(it);
    }
    auto* behaviour = CastComponent<Behaviour>(&component);
    if (behaviour) {
        // The lists still hold this pointer, so it is noted for removal at the next read. A
        // behaviour not yet listed has nothing to remove.
        if (BA::Listed(*behaviour)) core.left.push_back(behaviour);
        BA::Listed(*behaviour) = false;
        ++core.hierarchyEpoch;
    }
    ObjectAccess::Kill(component);
    Bury(std::move(owned));
}

// The innermost pushed scene wins, then the active one; with neither, a new scene is created, so
// calling this can change state.
Scene* CreationScene() {
    CoreState& core = Core();
    if (!core.creationStack.empty()) return core.creationStack.back();
    if (core.active) return core.active;
    return SceneManager::CreateScene("Untitled");
}

void PushCreationScene(Scene* scene) { Core().creationStack.push_back(scene); }
void PopCreationScene() {
    auto& stack = Core().creationStack;
    if (!stack.empty()) stack.pop_back();
}

// Tears everything down without OnDisable or OnDestroy, since KillSubtree makes no callbacks.
void ResetCoreState() {
    CoreState& core = Core();
    // Raised by hand so that nothing buried during the teardown is freed before the explicit flush
    // near the end.
    ++core.callbackDepth;
    core.operations.clear();
    core.destroyRequests.clear();
    core.creationStack.clear();
    core.active = nullptr;
    auto kill = [](Scene& scene) {
        for (const auto& root : SceneAccess::Roots(scene)) KillSubtree(*root);
    };
    for (const auto& scene : core.scenes) kill(*scene);
    if (core.kept) kill(*core.kept);
    // Moved out before being freed, so that destructors looking at the core state find no scenes
    // instead of half-destroyed ones.
    std::vector<std::unique_ptr<Scene>> scenes = std::move(core.scenes);
    std::unique_ptr<Scene> kept = std::move(core.kept);
    core.scenes.clear();
    core.ordered.reset();
    core.retiredLists.clear();
    core.phaseDepth = 0;
    core.orderDirty = true;
    core.left.clear();
    core.joined.clear();
    core.pendingStarts = 0;
    scenes.clear();
    kept.reset();
    FlushGraveyard();
    --core.callbackDepth;
    core.sceneLoaded.Clear();
    core.sceneUnloaded.Clear();
    core.activeSceneChanged.Clear();
}

}  // namespace Engine::Detail
