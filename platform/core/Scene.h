#pragma once
// Scene: a loaded set of root scene objects, owned by the scene manager.
//
// A scene is built by its registered builder (SceneRegistry.h) and then activated: only after
// the builder returns do the objects become active in the hierarchy and get their Awake/OnEnable
// (all behaviours of the scene in one ordered batch, see Behaviour.h). Scene pointers are valid
// while the scene is loaded: keep the name, not the pointer, across frames.
// The kept scene ("DontDestroyOnLoad") holds the objects kept across scene loads; it is not
// counted among the loaded scenes, cannot be made active and is never unloaded by a load.
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;

namespace Detail {
struct SceneAccess;
}

class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    // Unique per scene load, never reused.
    int handle() const { return handle_; }
    // True once built and activated, false while building and once unloading starts.
    bool isLoaded() const { return state_ == State::Loaded; }
    bool isKeptScene() const { return kept_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<SceneObject*> GetRootObjects() const;

private:
    friend struct Detail::SceneAccess;
    enum class State { Building, Loaded, Unloading };

    Scene(std::string name, int handle, bool kept);

    std::string name_;
    int handle_ = 0;
    bool kept_ = false;
    State state_ = State::Building;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

namespace Detail {
struct SceneAccess {
    using State = Scene::State;
    static Scene* Make(std::string name, int handle, bool kept) { return new Scene(std::move(name), handle, kept); }
    static std::vector<std::unique_ptr<SceneObject>>& Roots(Scene& s) { return s.roots_; }
    static State& StateOf(Scene& s) { return s.state_; }
    // Objects of a scene that is still building are not active in the hierarchy yet.
    static bool IsLive(const Scene& s) { return s.state_ == State::Loaded; }
};
}  // namespace Detail

}  // namespace Engine
