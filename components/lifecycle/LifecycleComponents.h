#pragma once
// Small scene components that give objects a behaviour without code: lifecycle events, making,
// clearing and destroying objects, switching objects off and on, particle watching, filling a list
// of copies from data, a hidden service object kept tidy across scene changes, and a camera filter.
// Every engine notification handler here is removed when its component is destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "components/data/ReflectionTarget.h"
#include "foundation/reflection/IdentityAttributes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Camera.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneEvent.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"

namespace Tolvane {

enum class LifecycleStage : std::uint32_t {
    None = 0,
    Awake = 2,
    Enable = 4,
    Start = 8,
    Update = 16,
    LateUpdate = 32,
    FixedUpdate = 64,
    AppPause = 128,
    AppQuit = 256,
    Disable = 512,
    Destroy = 1024,
};
constexpr LifecycleStage operator|(LifecycleStage a, LifecycleStage b) {
    return static_cast<LifecycleStage>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

// Raises its events at the stages its flags name; Update, LateUpdate, FixedUpdate, AppPause and
// AppQuit raise nothing.
class OnLifecycleStage : public Engine::Behaviour {
public:
    LifecycleStage stages = LifecycleStage::Awake | LifecycleStage::Enable;
    Engine::SceneEvent<> onAwake;
    Engine::SceneEvent<> onEnable;
    Engine::SceneEvent<> onStart;
    Engine::SceneEvent<> onDisable;
    Engine::SceneEvent<> onDestroy;

    // Every bit of `stage` is in `stages`.
    bool HasStage(LifecycleStage stage) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// Watches particle systems until they die out (onComplete) and until they are stopped (onStop),
// per system or, grouped, once for all of them with no argument. Each enable starts new waits;
// waits of an earlier enable keep running.
class MultipleParticlesListener : public Engine::Behaviour {
public:
    using PSEvent = Engine::SceneEvent<Engine::Render::ParticleSystem*>;

    bool autoSearchOnEnable = false;
    bool autoSearchOnce = false;
    bool autoSearchOnlyRoots = true;
    std::vector<Engine::Ref<Engine::Render::ParticleSystem>> particles;
    bool grouped = false;
    PSEvent onComplete;
    PSEvent onStop;
    bool autoSearched = false;

    // particles := every system on the object and below it, inactive ones too, in hierarchy
    // order; with autoSearchOnlyRoots, those lying below another listed system are dropped.
    void AutoSearch();

protected:
    void OnEnable() override;

private:
    using Systems = std::vector<Engine::Ref<Engine::Render::ParticleSystem>>;
    static Engine::Routine WaitDead(MultipleParticlesListener* self, Systems systems, bool withArgument);
    static Engine::Routine WaitStopped(MultipleParticlesListener* self, Systems systems, bool withArgument);
};

// Fills `parent` with one copy of `prefab` per element of the list read through `listTarget`,
// writing each element into its copy through `inputTarget`. Lists are std::vector<Engine::Any>
// or vectors of the types ListInstantiator::RegisterListType<T>() was told about (int, float,
// double, bool, text and Ref<Object> are known). A write that fails stops the run: the copies made
// so far stay and `inputTarget` keeps its resolved path.
class ListInstantiator : public Engine::Behaviour {
public:
    using InstanceEvent = Engine::SceneEvent<Engine::Object*>;

    Engine::Ref<Engine::Object> prefab;
    Engine::Ref<Engine::Transform> parent;
    DataArchitecture::ReflectionTarget listTarget;
    DataArchitecture::ReflectionTarget inputTarget;
    InstanceEvent onInstantiated;

    void MakeInstances();

    template <class T>
    static void RegisterListType() {
        AddListType(typeid(std::vector<T>), [](const Engine::Any& list) {
            std::vector<Engine::Any> elements;
            for (const T& element : list.Get<std::vector<T>>()) elements.emplace_back(element);
            return elements;
        });
    }

private:
    using Lister = std::vector<Engine::Any> (*)(const Engine::Any&);
    static void AddListType(std::type_index type, Lister lister);
    static std::optional<std::vector<Engine::Any>> ElementsOf(const Engine::Any& list);
};

// Keeps a hidden service object tidy: hides it (hide-and-don't-save) and, when its scene unloads or
// stops being the active scene, destroys itself, clearing the object's children; the object stays.
class HideAndDontSaver : public Engine::Behaviour {
public:
    static HideAndDontSaver* Set(Engine::SceneObject* go,
                                 std::optional<Engine::HideFlags> overrideFlags = std::nullopt);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void OnSceneGone(Engine::Scene* scene);
};

class SelfInstantiator : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SceneObject> prefab;
    bool clearAll = true;
    bool resetTransform = true;
    bool onAwake = true;
    bool onlyOnce = true;
    bool instanced = false;

    void DoInstantiate();

protected:
    void Awake() override;
};

class SelfClearer : public Engine::Behaviour {
public:
    bool clearOnAwake = false;
    void Clear();

protected:
    void Awake() override;
};

class SelfDestroyer : public Engine::Behaviour {
public:
    bool destroyOnStart = false;
    // Destroys the component's object at the end of the frame.
    void Destroy();

protected:
    void Start() override;
};

class ReEnabler : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Behaviour> targetMono;
    Engine::Ref<Engine::SceneObject> targetGameObject;

    void ReEnable();
    void ReActive();
};

// Debug builds keep it; release builds (NDEBUG) destroy its object at creation.
class DebugOnly : public Engine::Behaviour {
protected:
    void Awake() override;
};

class InactiveIngame : public Engine::Behaviour {
protected:
    void Awake() override;
};

class DestroyWhenEmpty : public Engine::Behaviour {
protected:
    void Update() override;
};

class ShouldNotHaveInPlay : public Engine::Behaviour {};

// An editor annotation: the game is never the editor, so it destroys its object at creation and
// Create makes nothing.
class PointOfInfo : public Engine::Behaviour {
public:
    struct Visual {
        Engine::Color textColor{0.0f, 0.0f, 0.0f, 1.0f};
        Engine::Color backgroundTint{1.0f, 1.0f, 1.0f, 1.0f};
    };

    std::shared_ptr<Engine::Texture2D> boxBG;
    std::string title = "info";
    std::string details;
    Visual visual;

    static PointOfInfo* Create(const Engine::Vector3& position, const std::string& title, const std::string& details,
                               Engine::Transform* parent = nullptr, std::optional<Visual> visual = std::nullopt);

protected:
    void Awake() override;
};

// Filters each image its camera renders through `material` while `isOn`, else copies it.
class CameraPostProcess : public Engine::Behaviour {
public:
    bool isOn = false;
    std::shared_ptr<Engine::Render::Material> material;

protected:
    void Awake() override;
    void OnDestroy() override;
};

class AppConsts {
public:
    AppConsts() = delete;
    static inline const std::string StartScenePath = "Scenes/Launcher";
    // Editor tooling reads these; the presentation adds the hair object's accessor.
    static std::vector<const GUIDImplementation<>*>& GUIDImplementations();
    static std::vector<const NameIDImplementation<>*>& NameIDImplementations();
};

// Inspector markers: no behaviour in the game.
class ColorAttribute : public Engine::Attribute {
public:
    ColorAttribute(float r, float g, float b, float a) : color(r, g, b, a) {}
    explicit ColorAttribute(const std::string& s) { Engine::ColorUtility::TryParseHtmlString(s, color); }
    Engine::Color color = Engine::Color::white();
};

class ConditionalVisibilityAttribute : public Engine::Attribute {
public:
    ConditionalVisibilityAttribute(std::string path, Engine::Any cond)
        : conditionalPropertyPath(std::move(path)), condition(std::move(cond)) {}
    bool IsDefaultAttribute() const { return true; }
    std::string conditionalPropertyPath;
    Engine::Any condition;
};

class EnumFlagsAttribute : public Engine::Attribute {};
class LayerAttribute : public Engine::Attribute {};

class MinMaxAttribute : public Engine::Attribute {
public:
    MinMaxAttribute(float min, float max) : MinLimit(min), MaxLimit(max) {}
    float MinLimit;
    float MaxLimit;
};

class NavMeshAreaAttribute : public Engine::Attribute {};
class SelectComponentAttribute : public Engine::Attribute {};

}  // namespace Tolvane

// Destroys, with itself, every object handed to it.
class InstancedObjectsDestroyer : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::Object>> instancedObjects;
    void AddObject(Engine::Object* obj) { instancedObjects.emplace_back(obj); }

protected:
    void OnDestroy() override;
};
