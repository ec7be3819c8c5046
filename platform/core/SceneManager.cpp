/*
 * Loads, activates and unloads scenes, all kept in the shared core state. Immediate and queued
 * loads both end in LoadSceneNow, which unloads first in Single mode, then runs the registered
 * builder, settles the active scene and activates the new roots. Queued loads wait in
 * core.operations until ProcessSceneOperations finds them ready, so they advance only when that
 * function is called in later frames. Handlers and behaviour callbacks can run between these steps
 * and change the scene list, so list walks and scene pointers are guarded against that.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/core/CoreState.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRegistry.h"
#include "platform/time/Time.h"

namespace Engine {

namespace {

using Detail::Core;
using Detail::CoreState;
using Detail::SceneAccess;

// An exception stops here, so the steps that callers take after a notification still happen, such
// as burying the scene after sceneUnloaded.
template <class... Args>
void Raise(std::string_view what, Event<Args...>& event, Args... args) {
    Detail::CallbackScope scope;
    try {
        event.Invoke(args...);
    } catch (...) {
        Detail::LogCallbackFailure(nullptr, what, std::current_exception());
    }
}

// Appending keeps core.scenes in load order, which GetSceneAt and FirstLoaded rely on. Handles
// only count upwards, so a handle identifies one scene even after others have gone.
Scene* AddScene(std::string name, SceneAccess::State state) {
    CoreState& core = Core();
    core.scenes.emplace_back(SceneAccess::Make(std::move(name), core.nextSceneHandle++, false));
    Scene* scene = core.scenes.back().get();
    SceneAccess::StateOf(*scene) = state;
    Detail::MarkOrderDirty();
    return scene;
}

// The argument is compared by address and not dereferenced, so a pointer to a scene that has left
// the list gives false. The kept scene is not in this list either, so it can be neither unloaded
// nor made active.
bool IsLoaded(const Scene* scene) {
    const CoreState& core = Core();
    return scene && std::any_of(core.scenes.begin(), core.scenes.end(), [&](const auto& s) {
               return s.get() == scene && SceneAccess::IsLive(*s);
           });
}

// Tears the scene down; the caller decides about the active scene.
bool UnloadInternal(Scene& scene) {
    // A scene that is already Unloading fails this test, so a teardown callback that unloads the
    // same scene again gets false instead of starting a second teardown.
    if (SceneAccess::StateOf(scene) != SceneAccess::State::Loaded || scene.isKeptScene()) return false;
    Detail::CallbackScope scope;
    SceneAccess::StateOf(scene) = SceneAccess::State::Unloading;
    // Teardown callbacks may create objects in the scene: those go as well.
    for (int round = 0; round < 8 && scene.rootCount() > 0; ++round) Detail::DestroyObjectsNow(scene.GetRootObjects());
    // Eight rounds bound the teardown: a callback that creates a new root each time would
    // otherwise keep it going forever. Roots still present after the last round are removed
    // without another DestroyObjectsNow.
    for (SceneObject* leftover : scene.GetRootObjects()) {
        std::unique_ptr<SceneObject> owned = Detail::DetachObject(*leftover);
        Detail::KillSubtree(*leftover);
        Detail::Bury(std::move(owned));
    }
    CoreState& core = Core();
    // Cleared before the notification, so a sceneUnloaded handler does not find the dying scene as
    // the active one.
    if (core.active == &scene) core.active = nullptr;
    Raise<Scene*>("sceneUnloaded", core.sceneUnloaded, &scene);
    Detail::BuryScene(scene);
    Detail::MarkOrderDirty();
    return true;
}

Scene* FirstLoaded() {
    for (const auto& s : Core().scenes) {
        if (SceneAccess::IsLive(*s)) return s.get();
    }
    return nullptr;
}

}  // namespace

namespace Detail {

Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    const SceneRegistry::Builder* found = SceneRegistry::Find(name);
    if (!found) {
        Log::Error(fmt::format("LoadScene: the scene '{}' is not registered", name));
        return nullptr;
    }
    // Copied because unload callbacks run before the builder is called; the call must not depend
    // on the registry entry staying in place.
    SceneRegistry::Builder builder = *found;
    CallbackScope scope;
    CoreState& core = Core();
    Scene* previous = core.active;
    if (mode == LoadSceneMode::Single) {
        // The pointers are collected first because unloading changes core.scenes and its callbacks
        // may add scenes, either of which would upset a loop over the list itself.
        std::vector<Scene*> loaded;
        for (const auto& s : core.scenes) loaded.push_back(s.get());
        for (Scene* s : loaded) {
            // An unloaded scene must not be handed to activeSceneChanged. If A is active and B is
            // loaded with Single, the handlers receive (null, B).
            if (s == previous) previous = nullptr;
            UnloadInternal(*s);
        }
    }
    Scene* scene = AddScene(name, SceneAccess::State::Building);
    const int handle = scene->handle();
    // Parentless objects made by the builder go to the creation scene. It stays pushed through
    // activation, so objects created in Awake land here too; both ways out must pop it exactly
    // once.
    PushCreationScene(scene);
    try {
        builder(*scene);
    } catch (...) {
        PopCreationScene();
        LogCallbackFailure(nullptr, fmt::format("LoadScene '{}': the scene builder failed", name), std::current_exception());
        for (SceneObject* root : scene->GetRootObjects()) {
            std::unique_ptr<SceneObject> owned = DetachObject(*root);
            KillSubtree(*root);
            Bury(std::move(owned));
        }
        BuryScene(*scene);
        // In Single mode the earlier scenes are already gone by now, so a failed build can leave
        // no active scene; one that is still live, for example created by a teardown callback,
        // takes over.
        if (mode == LoadSceneMode::Single && core.active == nullptr) core.active = FirstLoaded();
        return nullptr;
    }
    SceneAccess::StateOf(*scene) = SceneAccess::State::Loaded;
    MarkOrderDirty();
    if (mode == LoadSceneMode::Single || core.active == nullptr) {
        core.active = scene;
        Raise<Scene*, Scene*>("activeSceneChanged", core.activeSceneChanged, previous, scene);
    }
    std::vector<SceneObject*> roots = scene->GetRootObjects();
    // The activity of every root is settled before the single activation batch starts, so the
    // first behaviour to wake does not meet roots with outdated activity.
    for (SceneObject* root : roots) PropagateActivity(*root);
    ActivateSubtrees(roots);
    PopCreationScene();
    // Activation callbacks and sceneLoaded handlers may unload the new scene. It is therefore
    // searched by handle, once before the notification and again for the return value, which is
    // null if the scene has gone.
    auto stillLoaded = [&]() -> Scene* {
        for (const auto& s : core.scenes) {
            if (s->handle() == handle && SceneAccess::IsLive(*s)) return s.get();
        }
        return nullptr;
    };
    if (Scene* loaded = stillLoaded()) Raise<Scene*, LoadSceneMode>("sceneLoaded", core.sceneLoaded, loaded, mode);
    return stillLoaded();
}

void ProcessSceneOperations() {
    CoreState& core = Core();
    if (core.operations.empty()) return;
    CallbackScope scope;
    const std::int64_t frame = Time::frameCount();
    bool blocked = false;
    std::size_t i = 0;
    while (i < core.operations.size()) {
        // The shared pointer keeps the operation alive after it is erased from the queue below.
        std::shared_ptr<AsyncOperation::State> op = core.operations[i];
        if (!op->loaded && frame > op->requestFrame) {
            op->loaded = true;
            op->progress = 0.9f;
        }
        // Activation follows request order: one waiting operation blocks those behind it, though
        // they still reach progress 0.9. A request made in frame 10 has requestFrame and
        // allowFrame 10, so with activation allowed it can load in frame 11 at the earliest.
        if (blocked || !op->loaded || !op->allowActivation || frame <= op->allowFrame) {
            blocked = true;
            ++i;
            continue;
        }
        // Removed before loading, so callbacks of the load do not find it in the queue. The index
        // stays put because the next operation moves into this place.
        core.operations.erase(core.operations.begin() + static_cast<std::ptrdiff_t>(i));
        LoadSceneNow(op->sceneName, op->mode);
        op->progress = 1.0f;
        op->done = true;
        Raise<AsyncOperation>("AsyncOperation.completed", op->completed, AsyncOperation(op));
    }
}

}  // namespace Detail

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    return Detail::LoadSceneNow(std::string(name), mode);
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto state = std::make_shared<AsyncOperation::State>();
    state->sceneName = std::string(name);
    state->mode = mode;
    state->requestFrame = Time::frameCount();
    state->allowFrame = state->requestFrame;
    // An unknown name gives an operation that is already done and never queued, so
    // ProcessSceneOperations raises no completed event for it.
    if (!SceneRegistry::Contains(name)) {
        Log::Error(fmt::format("LoadSceneAsync: the scene '{}' is not registered", name));
        state->valid = false;
        state->done = true;
        return AsyncOperation(state);
    }
    Core().operations.push_back(state);
    return AsyncOperation(state);
}

bool SceneManager::UnloadScene(Scene* scene) {
    if (!IsLoaded(scene)) return false;
    CoreState& core = Core();
    Detail::CallbackScope scope;
    // Read before the unload, because UnloadInternal clears core.active.
    bool wasActive = core.active == scene;
    if (!UnloadInternal(*scene)) return false;
    if (wasActive) {
        core.active = FirstLoaded();
        Raise<Scene*, Scene*>("activeSceneChanged", core.activeSceneChanged, nullptr, core.active);
    }
    return true;
}

bool SceneManager::UnloadScene(std::string_view name) { return UnloadScene(GetSceneByName(name)); }

// No builder runs and no sceneLoaded is raised; the scene starts out Loaded.
Scene* SceneManager::CreateScene(std::string name) {
    Scene* scene = AddScene(std::move(name), SceneAccess::State::Loaded);
    CoreState& core = Core();
    if (!core.active) {
        core.active = scene;
        Raise<Scene*, Scene*>("activeSceneChanged", core.activeSceneChanged, nullptr, scene);
    }
    return scene;
}

Scene* SceneManager::GetActiveScene() { return Core().active; }

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!IsLoaded(scene)) return false;
    CoreState& core = Core();
    if (core.active == scene) return true;
    Scene* previous = core.active;
    core.active = scene;
    Raise<Scene*, Scene*>("activeSceneChanged", core.activeSceneChanged, previous, scene);
    return true;
}

// With duplicate names the scene loaded first wins.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (const auto& s : Core().scenes) {
        if (s->name() == name && SceneAccess::IsLive(*s)) return s.get();
    }
    return nullptr;
}

int SceneManager::sceneCount() {
    int count = 0;
    for (const auto& s : Core().scenes) count += SceneAccess::IsLive(*s) ? 1 : 0;
    return count;
}

// A negative index or one past the last live scene gives null.
Scene* SceneManager::GetSceneAt(int index) {
    int i = 0;
    for (const auto& s : Core().scenes) {
        if (!SceneAccess::IsLive(*s)) continue;
        if (i++ == index) return s.get();
    }
    return nullptr;
}

Scene* SceneManager::KeptScene() { return Core().kept.get(); }

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return Core().sceneLoaded; }
Event<Scene*>& SceneManager::sceneUnloaded() { return Core().sceneUnloaded; }
Event<Scene*, Scene*>& SceneManager::activeSceneChanged() { return Core().activeSceneChanged; }

}  // namespace Engine
