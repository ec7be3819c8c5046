/*
 * Small components that act on an object's lifecycle: they raise events at chosen stages, wait for
 * particle systems to finish, make one prefab copy per list element, hide objects from saving, or
 * create, clear, toggle and destroy objects. The work mostly starts in Awake, OnEnable or Start,
 * and OnDestroy takes back handlers that were hooked into the scene manager or a camera. The list
 * instantiator draws on a table of list types shared by the whole program and filled during static
 * initialisation.
 */
#include "components/lifecycle/LifecycleComponents.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "foundation/scene/ObjectExtensions.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Graphics.h"

namespace Tolvane {

using Engine::Ref;
using Engine::Render::ParticleSystem;

// OnLifecycleStage

bool OnLifecycleStage::HasStage(LifecycleStage stage) const {
    const auto bits = static_cast<std::uint32_t>(stage);
    // Every bit of the asked stage must be set, so a combined value passes only if all its stages
    // are chosen.
    return (static_cast<std::uint32_t>(stages) & bits) == bits;
}

void OnLifecycleStage::Awake() {
    if (HasStage(LifecycleStage::Awake)) onAwake.Invoke();
}
void OnLifecycleStage::OnEnable() {
    if (HasStage(LifecycleStage::Enable)) onEnable.Invoke();
}
void OnLifecycleStage::Start() {
    if (HasStage(LifecycleStage::Start)) onStart.Invoke();
}
void OnLifecycleStage::OnDisable() {
    if (HasStage(LifecycleStage::Disable)) onDisable.Invoke();
}
void OnLifecycleStage::OnDestroy() {
    if (HasStage(LifecycleStage::Destroy)) onDestroy.Invoke();
}

// MultipleParticlesListener

void MultipleParticlesListener::AutoSearch() {
    const std::vector<ParticleSystem*> found = GetComponentsInChildren<ParticleSystem>(true);
    particles.clear();
    for (ParticleSystem* system : found) {
        if (autoSearchOnlyRoots) {
            // In roots-only mode a system is dropped when another found system sits above it. For
            // a parent with one child system only the parent stays, and WaitDead still covers the
            // child through IsAlive(true). Systems on the same transform do not exclude each
            // other.
            const bool below = std::any_of(found.begin(), found.end(), [system](ParticleSystem* other) {
                return other != system && system->transform() != other->transform() &&
                       system->transform()->IsChildOf(other->transform());
            });
            if (below) continue;
        }
        particles.emplace_back(system);
    }
}

void MultipleParticlesListener::OnEnable() {
    // With autoSearchOnce the search runs on the first enable only, and later enables reuse the
    // list.
    if (autoSearchOnEnable && (!autoSearchOnce || !autoSearched)) {
        autoSearched = true;
        AutoSearch();
    }
    if (particles.empty()) return;
    // A group gets one pair of waits and its events carry null; otherwise each system gets its own
    // pair and is passed to the events. Three systems start two coroutines when grouped and six
    // when not.
    if (grouped) {
        StartCoroutine(WaitDead(this, particles, false));
        StartCoroutine(WaitStopped(this, particles, false));
        return;
    }
    for (const Ref<ParticleSystem>& system : particles) {
        StartCoroutine(WaitDead(this, Systems{system}, true));
        StartCoroutine(WaitStopped(this, Systems{system}, true));
    }
}

namespace {

// A wait object rather than a predicate lambda: g++ 12 mishandles lambdas that capture a
// coroutine's parameters inside the co_await expression.
class ParticlesWait : public Engine::CustomYieldInstruction {
public:
    enum class Until { Dead, Stopped };
    ParticlesWait(const std::vector<Ref<ParticleSystem>>* systems, Until until) : systems_(systems), until_(until) {}

    // An empty ref counts as dead and as stopped, so a system that has gone cannot hold up the
    // wait for the others.
    bool keepWaiting() override {
        if (until_ == Until::Dead) {
            return std::any_of(systems_->begin(), systems_->end(),
                               [](const Ref<ParticleSystem>& s) { return s && s->IsAlive(true); });
        }
        return !std::all_of(systems_->begin(), systems_->end(),
                            [](const Ref<ParticleSystem>& s) { return !s || s->isStopped(); });
    }

private:
    const std::vector<Ref<ParticleSystem>>* systems_;
    Until until_;
};

}  // namespace

Engine::Routine MultipleParticlesListener::WaitDead(MultipleParticlesListener* self, Systems systems, bool withArgument) {
    // The wait keeps a pointer to the list. That works because the by-value parameter lives in the
    // coroutine's frame, and a later AutoSearch cannot change what a running wait looks at.
    ParticlesWait wait(&systems, ParticlesWait::Until::Dead);
    co_await wait;
    // front() needs a list that is not empty; OnEnable returns early when there are no systems,
    // and passes withArgument only with a list of one.
    self->onComplete.Invoke(withArgument ? systems.front().Get() : nullptr);
}

Engine::Routine MultipleParticlesListener::WaitStopped(MultipleParticlesListener* self, Systems systems,
                                                       bool withArgument) {
    ParticlesWait wait(&systems, ParticlesWait::Until::Stopped);
    co_await wait;
    self->onStop.Invoke(withArgument ? systems.front().Get() : nullptr);
}

// ListInstantiator

namespace {

struct ListTypes {
    std::mutex mutex;
    std::map<std::type_index, std::vector<Engine::Any> (*)(const Engine::Any&)> listers;
};

// Created on first use, so types can be registered from static initialisers in any source file,
// whatever their order.
ListTypes& Lists() {
    static ListTypes lists;
    return lists;
}

// The flag exists only so that its initialiser runs and registers these element types before lists
// of them are looked up.
[[maybe_unused]] const bool commonListsRegistered = [] {
    ListInstantiator::RegisterListType<int>();
    ListInstantiator::RegisterListType<float>();
    ListInstantiator::RegisterListType<double>();
    ListInstantiator::RegisterListType<bool>();
    ListInstantiator::RegisterListType<std::string>();
    ListInstantiator::RegisterListType<Engine::Ref<Engine::Object>>();
    return true;
}();

}  // namespace

void ListInstantiator::AddListType(std::type_index type, Lister lister) {
    ListTypes& lists = Lists();
    std::lock_guard lock(lists.mutex);
    // emplace keeps an existing entry, so the first lister for a type stays and registering it
    // again changes nothing.
    lists.listers.emplace(type, lister);
}

// Nullopt means the list's type is not known, which differs from a known list with no elements. A
// vector of Any is copied directly and needs no registration.
std::optional<std::vector<Engine::Any>> ListInstantiator::ElementsOf(const Engine::Any& list) {
    if (const auto* any = list.TryGet<std::vector<Engine::Any>>()) return *any;
    Lister lister = nullptr;
    {
        ListTypes& lists = Lists();
        // The lock covers the lookup only. The lister runs after it is released, so it may
        // register further types without deadlocking.
        std::lock_guard lock(lists.mutex);
        if (auto found = lists.listers.find(list.Type()); found != lists.listers.end()) lister = found->second;
    }
    if (!lister) return std::nullopt;
    return lister(list);
}

// Each element goes through the same steps: copy the prefab under the parent, point inputTarget at
// the copy, write the element, then raise the event. Listeners therefore see a copy that already
// holds its value. A list of three gives three copies and three events.
void ListInstantiator::MakeInstances() {
    const std::optional<std::vector<Engine::Any>> elements = ElementsOf(listTarget.Value());
    if (!elements) return;
    Engine::Object* original = prefab.Get();
    if (!original) return;
    bool resolved = false;
    for (const Engine::Any& element : *elements) {
        Engine::Object* copy = nullptr;
        // The prefab may be a whole object or one of its components, and the event receives the
        // same kind back.
        if (auto* object = dynamic_cast<Engine::SceneObject*>(original)) {
            copy = Engine::Object::Instantiate(*object, parent.Get());
        } else if (auto* component = dynamic_cast<Engine::Component*>(original)) {
            copy = Engine::Object::Instantiate(*component, parent.Get());
        }
        if (!copy) return;
        inputTarget.target = copy;
        if (!resolved) {
            // One resolution for the whole run: every copy has the prefab's class.
            inputTarget.SolidifyReflected();
            resolved = true;
        }
        if (!inputTarget.SetValue(element)) return;
        onInstantiated.Invoke(copy);
    }
    inputTarget.LiquifyReflected();
}

// HideAndDontSaver

HideAndDontSaver* HideAndDontSaver::Set(Engine::SceneObject* go, std::optional<Engine::HideFlags> overrideFlags) {
    if (!go) return nullptr;
    HideAndDontSaver* added = go->AddComponent<HideAndDontSaver>();
    // Applied after the component is added, so that it replaces the flags Awake sets if that has
    // already run.
    if (overrideFlags) go->SetHideFlags(*overrideFlags);
    return added;
}

void HideAndDontSaver::Awake() {
    sceneObject()->SetHideFlags(Engine::HideFlags::HideAndDontSave);
    Subscribe();
}

void HideAndDontSaver::Subscribe() {
    // Removing first means a repeated call leaves one handler per event instead of stacking them.
    Unsubscribe();
    Engine::SceneManager::sceneUnloaded().Add(this, "HideAndDontSaver.sceneUnloaded",
                                              [this](Engine::Scene* scene) { OnSceneGone(scene); });
    Engine::SceneManager::activeSceneChanged().Add(this, "HideAndDontSaver.activeSceneChanged",
                                                   [this](Engine::Scene* previous, Engine::Scene*) { OnSceneGone(previous); });
}

void HideAndDontSaver::Unsubscribe() {
    Engine::SceneManager::sceneUnloaded().Remove(this, "HideAndDontSaver.sceneUnloaded");
    Engine::SceneManager::activeSceneChanged().Remove(this, "HideAndDontSaver.activeSceneChanged");
}

void HideAndDontSaver::OnSceneGone(Engine::Scene* scene) {
    // Both events end here, so losing the active role counts for the object's own scene just as
    // unloading does. Events about other scenes are ignored.
    if (!IsAlive() || IsBeingDestroyed() || !scene || scene != sceneObject()->scene()) return;
    // Only this component is destroyed, not its object; OnDestroy then clears the children and
    // unsubscribes.
    Engine::Object::DestroyImmediate(this);
}

void HideAndDontSaver::OnDestroy() {
    ObjectExtensions::ClearChildren(transform(), true);
    Unsubscribe();
}

// Simple components

void SelfInstantiator::Awake() {
    if (onAwake) DoInstantiate();
}

void SelfInstantiator::DoInstantiate() {
    if (onlyOnce && instanced) return;
    // Clearing has to come before the copy is made, since the copy becomes a child of this same
    // transform.
    if (clearAll) ObjectExtensions::ClearChildren(transform(), true);
    const Engine::SceneObject* original = prefab.Get();
    if (!original) return;
    Engine::SceneObject* copy = Engine::Object::Instantiate(*original, transform());
    if (resetTransform && copy) ObjectExtensions::ResetToIdentity(copy->transform());
    // Set only once a prefab was present, so a call with an empty prefab does not use up the
    // single run of onlyOnce.
    instanced = true;
}

void SelfClearer::Awake() {
    if (clearOnAwake) Clear();
}
void SelfClearer::Clear() { ObjectExtensions::ClearChildren(transform(), true); }

void SelfDestroyer::Start() {
    if (destroyOnStart) Destroy();
}
void SelfDestroyer::Destroy() { Engine::Object::Destroy(sceneObject()); }

void ReEnabler::ReEnable() {
    Engine::Behaviour* target = targetMono.Get();
    if (!target) return;
    // Switching off and on again restarts the behaviour; one that was disabled before ends up
    // enabled.
    target->SetEnabled(false);
    target->SetEnabled(true);
}

void ReEnabler::ReActive() {
    // Without a target the component's own object is cycled.
    Engine::SceneObject* target = targetGameObject ? targetGameObject.Get() : sceneObject();
    target->SetActive(false);
    target->SetActive(true);
}

void DebugOnly::Awake() {
#ifdef NDEBUG
    Engine::Object::DestroyImmediate(sceneObject());
#endif
}

void InactiveIngame::Awake() { sceneObject()->SetActive(false); }

void DestroyWhenEmpty::Update() {
    // Checked on every update and for direct children only, so an object that starts out empty
    // goes at its first update.
    if (transform()->childCount() == 0) Engine::Object::DestroyImmediate(sceneObject());
}

void PointOfInfo::Awake() { Engine::Object::DestroyImmediate(sceneObject()); }

PointOfInfo* PointOfInfo::Create(const Engine::Vector3&, const std::string&, const std::string&, Engine::Transform*,
                                 std::optional<Visual>) {
    // Creates nothing whatever the arguments, so callers must cope with null.
    return nullptr;
}

void CameraPostProcess::Awake() {
    Engine::Camera* camera = GetComponent<Engine::Camera>();
    if (!camera) return;
    // The handler holds a ref instead of a raw this, so it can notice that the component is gone.
    Ref<CameraPostProcess> self(this);
    camera->onRenderImage = [self](const Engine::RenderTexture& source, Engine::RenderTexture& destination) {
        const CameraPostProcess* post = self.Get();
        const bool filter = post && post->isOn && post->material;
        // When switched off or without a material it still blits, because the image has to reach
        // the destination either way.
        Engine::Render::Graphics::Blit(source, destination, filter ? post->material.get() : nullptr);
    };
}

void CameraPostProcess::OnDestroy() {
    if (Engine::Camera* camera = GetComponent<Engine::Camera>()) camera->onRenderImage = nullptr;
}

std::vector<const GUIDImplementation<>*>& AppConsts::GUIDImplementations() {
    // Built on the first call, so static initialisers elsewhere can add entries in any order.
    static std::vector<const GUIDImplementation<>*> list;
    return list;
}

std::vector<const NameIDImplementation<>*>& AppConsts::NameIDImplementations() {
    static std::vector<const NameIDImplementation<>*> list;
    return list;
}

}  // namespace Tolvane

void InstancedObjectsDestroyer::OnDestroy() {
    for (const Engine::Ref<Engine::Object>& object : instancedObjects) {
        // Entries whose object is already gone are skipped.
        if (Engine::Object* o = object.Get()) Engine::Object::DestroyImmediate(o);
    }
}
