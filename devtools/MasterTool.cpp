/*
 * Keeps a list of live tool components with their marked methods, rebuilt from nothing after each
 * scene load. Setup walks the scene roots and then the kept objects, and MethodsOf reads the
 * markers once per tool, so the later queries only read the stored entries. Each entry pairs a raw
 * interface pointer with a component reference; the reference decides whether the pointer may
 * still be used.
 */
#include "devtools/MasterTool.h"

#include <algorithm>
#include <map>

#include "devtools/DebugCanvas.h"
#include "devtools/editor/MockCanvas.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "services/startup/Bootstrap.h"

ENGINE_REFLECT(MasterTool) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Setup);
}

namespace {

template <class T>
Engine::SceneObject* FirstObjectOf() {
    T* found = Engine::Object::FindObjectOfType<T>(true);
    return found ? found->sceneObject() : nullptr;
}

}  // namespace

std::string MasterTool::ToolMethod::Label() const {
    if (!attribute.name.empty()) return attribute.name;
    return method ? method->Name() : std::string();
}

void MasterTool::ToolMethod::Invoke(IToolable* tool) const {
    if (!method) return;
    // A null tool goes the same way as a static method: the call is made with a null instance.
    if (method->IsStatic() || !tool) {
        method->Invoke(Engine::InstancePtr(nullptr));
        return;
    }
    method->Invoke(Engine::InstancePtr(tool));
}

// The list holds search functions, not objects, so each Setup looks for the objects that exist at
// that moment.
const std::vector<MasterTool::RootType>& MasterTool::DontDestroyOnloadRoots() {
    static const std::vector<RootType> roots{
        {"DebugCanvas", &FirstObjectOf<DebugCanvas>},
        {"Bootstrap", &FirstObjectOf<Bootstrap>},
        {"MockCanvas", &FirstObjectOf<MockCanvas>},
    };
    return roots;
}

void MasterTool::Awake() {
    // The owner and the name together identify this handler; OnDestroy must pass the same pair, or
    // the event would keep a lambda that holds a dead `this`.
    Engine::SceneManager::sceneLoaded().Add(this, "MasterTool.OnSceneLoaded",
                                            [this](Engine::Scene* scene, Engine::LoadSceneMode mode) {
                                                OnSceneLoaded(scene, mode);
                                            });
}

void MasterTool::OnDestroy() { Engine::SceneManager::sceneLoaded().Remove(this, "MasterTool.OnSceneLoaded"); }

void MasterTool::OnSceneLoaded(Engine::Scene*, Engine::LoadSceneMode) { Setup(); }

std::vector<MasterTool::ToolMethod> MasterTool::MethodsOf(const IToolable& tool) {
    std::vector<ToolMethod> result;
    const Engine::ClassInfo* info = Engine::Reflection::TypeOf(Engine::InstancePtr(&tool));
    if (!info) return result;
    for (const Engine::MemberInfo* method : info->Methods()) {
        if (const auto* marker = method->FindMarker<MethodAttribute>()) result.push_back({*marker, method});
    }
    // Stability matters here: methods with equal order stay in the sequence in which the class
    // information lists them.
    std::stable_sort(result.begin(), result.end(),
                     [](const ToolMethod& a, const ToolMethod& b) { return a.attribute.order < b.attribute.order; });
    return result;
}

void MasterTool::Setup() {
    // Clearing ends the life of all entries, so a pointer obtained from Find must not be kept
    // across a Setup. The public queries return copies for that reason or plain tool pointers.
    entries.clear();
    auto collect = [this](Engine::SceneObject& root) {
        for (IToolable* tool : root.GetComponentsInChildren<IToolable>(true)) {
            // The same tool can be reached twice, for example when the Bootstrap object lies in a
            // loaded scene and is then found again as a kept root. Comparing the interface
            // pointers keeps the first entry.
            const bool known = std::any_of(entries.begin(), entries.end(),
                                           [tool](const Entry& e) { return e.tool == tool; });
            if (known) continue;
            // IToolable is not a component type, so a cast across the class hierarchy is needed to
            // get the reference that tracks the object's life.
            auto* component = dynamic_cast<Engine::Component*>(tool);
            if (!component) continue;
            entries.push_back({Engine::Ref<Engine::Component>(component), tool, MethodsOf(*tool)});
        }
    };
    for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i) {
        Engine::Scene* scene = Engine::SceneManager::GetSceneAt(i);
        if (!scene) continue;
        for (Engine::SceneObject* root : scene->GetRootObjects()) collect(*root);
    }
    for (const RootType& type : DontDestroyOnloadRoots()) {
        if (Engine::SceneObject* object = type.find()) collect(*object);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.tool->Order() < b.tool->Order(); });
}

std::vector<IToolable*> MasterTool::Tools() const {
    std::vector<IToolable*> tools;
    for (const Entry& e : entries) {
        // The raw tool pointer does not change when its object goes away, so the reference is
        // tested before the pointer is handed out.
        if (e.component) tools.push_back(e.tool);
    }
    return tools;
}

const MasterTool::Entry* MasterTool::Find(const IToolable* tool) const {
    for (const Entry& e : entries) {
        // The given pointer is only compared, not followed, so asking about a tool that is already
        // gone gives null.
        if (e.tool == tool && e.component) return &e;
    }
    return nullptr;
}

std::optional<std::vector<MasterTool::ToolMethod>> MasterTool::GetMethods(const IToolable* tool) const {
    const Entry* entry = Find(tool);
    if (!entry) return std::nullopt;
    return entry->methods;
}

std::optional<std::vector<MasterTool::Group>> MasterTool::GetGroups(const IToolable* tool) const {
    const Entry* entry = Find(tool);
    if (!entry) return std::nullopt;
    std::vector<Group> groups;
    for (const ToolMethod& m : entry->methods) {
        // A linear search by name keeps the groups in order of first appearance, which the stable
        // sort below relies on for ties.
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const Group& g) { return g.name == m.attribute.group; });
        if (it == groups.end()) {
            groups.push_back({m.attribute.group, {}});
            it = groups.end() - 1;
        }
        it->methods.push_back(m);
    }
    // A group receives a method right after it is created, so the divisor is at least 1. For
    // MasterToolSample the unnamed group has orders 1 and 2, average 1.5, and "Advanced" has 3, 4
    // and 5, average 4, so the unnamed group comes first.
    auto average = [](const Group& g) {
        double sum = 0.0;
        for (const ToolMethod& m : g.methods) sum += m.attribute.order;
        return sum / static_cast<double>(g.methods.size());
    };
    std::stable_sort(groups.begin(), groups.end(),
                     [&](const Group& a, const Group& b) { return average(a) < average(b); });
    return groups;
}
