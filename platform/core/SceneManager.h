#pragma once
// SceneManager: loading, unloading and the active scene.
//
// - LoadScene(name, Single): inside the call, every loaded scene is unloaded (see UnloadScene;
//   kept objects survive), then the new scene is built by its registered builder, becomes the
//   active scene, is activated (Awake/OnEnable of all its behaviours, in one ordered batch) and
//   sceneLoaded is raised. Returns the scene, or null (error log) for an unknown name or a
//   builder that threw.
// - LoadScene(name, Additive): the same without unloading anything; the new scene becomes active
//   only when no scene was active.
// - LoadSceneAsync: see AsyncOperation.h for the frame-by-frame contract.
// - UnloadScene(scene or name): every behaviour of the scene gets OnDisable (if enabled) and then
//   OnDestroy (if awakened) in one ordered batch, their routines end, the objects die, and
//   sceneUnloaded is raised while the Scene is still readable. If it was the active scene, the
//   first remaining loaded scene becomes active (activeSceneChanged). False when not loaded.
// - Notifications are raised in this order by a single load: sceneUnloaded for each unloaded
//   scene, activeSceneChanged(previous or null, new), then sceneLoaded(scene, mode). An exception
//   in a handler is logged and ends that notification.
// - sceneCount()/GetSceneAt(i) list the loaded scenes in load order, without the kept scene.
#include <string>
#include <string_view>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Scene.h"
#include "platform/runtime/Event.h"

namespace Engine {

class SceneObject;

class SceneManager {
public:
    SceneManager() = delete;

    static Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool UnloadScene(Scene* scene);
    static bool UnloadScene(std::string_view name);

    // An empty loaded scene, added after the others (becomes active when none is).
    static Scene* CreateScene(std::string name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    // The scene of kept objects; null until the first object is kept.
    static Scene* KeptScene();

    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();
    static Event<Scene*, Scene*>& activeSceneChanged();
};

}  // namespace Engine
