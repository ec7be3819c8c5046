#pragma once
// Engine-internal machinery shared by objects, scenes and the frame loop: the engine state, the
// ordered lifecycle dispatch, activation cascades, destruction and the deferred release of
// destroyed objects. Not for game code.
//
// Memory of destroyed objects is released only when no engine callback is running (the
// outermost CallbackScope closes), so that code still running inside a callback of an object it
// has just destroyed never touches freed memory; liveness (Ref, IsAlive) ends at once.
#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Engine {

class Scene;
class SceneObject;

namespace Detail {

class CallbackScope {
public:
    CallbackScope();
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};

// Logs "<callback>: <what>" on the error channel with the object as context.
void LogCallbackFailure(const Object* context, std::string_view callback, std::exception_ptr error);

// Runs f, logging an escaping exception with the object's text. True when f returned normally.
template <class F>
bool Guarded(const Object* context, std::string_view callback, F&& f) {
    CallbackScope scope;
    try {
        f();
        return true;
    } catch (...) {
        LogCallbackFailure(context, callback, std::current_exception());
    }
    return false;
}

struct BehaviourAccess {
    static bool& Awakened(Behaviour& b) { return b.awakened_; }
    static bool& EnableDelivered(Behaviour& b) { return b.enableDelivered_; }
    static bool& Started(Behaviour& b) { return b.started_; }
    static bool& StartQueued(Behaviour& b) { return b.startQueued_; }
    static bool& Listed(Behaviour& b) { return b.listed_; }
    static std::vector<std::uint64_t>& Routines(Behaviour& b) { return b.routines_; }
    static void Awake(Behaviour& b) { b.Awake(); }
    static void OnEnable(Behaviour& b) { b.OnEnable(); }
    static void Start(Behaviour& b) { b.Start(); }
    static void FixedUpdate(Behaviour& b) { b.FixedUpdate(); }
    static bool FixedUpdateIdle(const Behaviour& b) { return b.FixedUpdateIdle(); }
    static void Update(Behaviour& b) { b.Update(); }
    static void LateUpdate(Behaviour& b) { b.LateUpdate(); }
    static void OnDisable(Behaviour& b) { b.OnDisable(); }
    static void OnDestroy(Behaviour& b) { b.OnDestroy(); }
    static void OnApplicationPause(Behaviour& b, bool v) { b.OnApplicationPause(v); }
    static void OnApplicationFocus(Behaviour& b, bool v) { b.OnApplicationFocus(v); }
    static void OnApplicationQuit(Behaviour& b) { b.OnApplicationQuit(); }
};

using BehaviourList = std::vector<Ref<Behaviour>>;

// Brings the behaviour's callback state in line with its activity: Awake when its object is
// active and it has not awakened, OnEnable/OnDisable when active-and-enabled changed.
void Reconcile(Behaviour& behaviour);

// Recomputes activeInHierarchy below (and including) the object from its parent and scene.
void PropagateActivity(SceneObject& object);
// After PropagateActivity: runs the callbacks of the subtree that became active or inactive.
void ActivateSubtrees(const std::vector<SceneObject*>& roots);
void ActivateSubtree(SceneObject& root);
void DeactivateSubtree(SceneObject& root);

// Behaviours of the given subtrees in hierarchy order, then stably ordered by priority.
BehaviourList CollectBehaviours(const std::vector<SceneObject*>& roots, bool onlyActive);
void SortByExecutionOrder(BehaviourList& list);

// Every behaviour of every loaded scene (kept scene last) in phase order. Objects that come,
// go or move change it in place (NoteLeaving, NoteJoining: their behaviours leave and are put
// back at their place by a search), so that pooled spawns do not walk the whole hierarchy;
// MarkOrderDirty (scenes loaded or unloaded, execution orders changed) rebuilds it from scratch.
std::shared_ptr<const BehaviourList> OrderedBehaviours();
void MarkOrderDirty();
// The subtree leaves its place in the hierarchy (detached, destroyed, moved among its siblings).
void NoteLeaving(SceneObject& object);
// The subtree took its place (attached, moved) or the object got a new behaviour.
void NoteJoining(SceneObject& object);
// Whether the subtree holds a behaviour: moving or removing one without any changes no order.
bool HasBehaviour(const SceneObject& object);
// A number that changes whenever the hierarchy may have changed (see MarkOrderDirty's callers).
std::uint64_t HierarchyEpoch();
// The object's place in search order as a key: its scene's place among the searched scenes (the
// kept scene last), then the sibling index of each object from its root down to itself; keys
// compare lexicographically in hierarchy order. Empty for an object in no searched scene.
void HierarchyKey(const SceneObject& object, std::vector<int>& key);

void QueueStart(Behaviour& behaviour);
void RunPendingStarts();

// Calls `call` on every started, active and enabled behaviour in phase order.
void DispatchPhase(std::string_view callback, void (*call)(Behaviour&));

enum class FramePhase { FixedUpdate, Update, LateUpdate };
// The same for a frame phase, visiting only the behaviours whose class overrides its callback.
// True when it called any (for FixedUpdate: any that did not call itself idle).
bool DispatchFramePhase(FramePhase phase);
// Calls `call` on every awakened, active and enabled behaviour in phase order.
void DispatchAll(std::string_view callback, void (*call)(Behaviour&, bool), bool value);

void RequestDestroy(Object& object, float delay);
// End of frame: destroys every requested object whose delay has run out, in request order.
void ProcessDestroyRequests();
void DestroyObjectsNow(const std::vector<SceneObject*>& roots);
void DestroyComponentNow(Component& component);

// Takes the object out of its parent or scene; the caller owns it afterwards.
std::unique_ptr<SceneObject> DetachObject(SceneObject& object);
// Appends the object as the last child of parent, or as the last root of scene.
void AttachObject(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene* scene);
// Ends liveness of the whole subtree (objects and components) without callbacks.
void KillSubtree(SceneObject& object);
// Keeps the object's memory until no callback runs any more.
void Bury(std::unique_ptr<Object> object);

// Where new root objects go: the scene being built or activated, else the active scene.
Scene* CreationScene();
void PushCreationScene(Scene* scene);
void PopCreationScene();

// Scene loads waiting in the frame loop, processed at the beginning of each frame.
void ProcessSceneOperations();

// Drops all engine object state without running callbacks (test isolation).
void ResetCoreState();

}  // namespace Detail
}  // namespace Engine
