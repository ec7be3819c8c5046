#pragma once
// MasterTool: the developer tool registry. After every scene load it collects the objects that
// offer developer tools and the methods of each that are marked as tools, so that a developer
// menu can list and invoke them.
//
// The contract tools implement lives below every folder (foundation/reflection/ToolMarkers.h) and
// keeps these names here, also in a build without the developer tools:
// - MasterTool::IToolable: a tool, listed by Order (ascending) under its Label;
// - MasterTool::MethodAttribute: the reflection marker of a tool method (group, name, order, gui,
//   runtimeOnly).
//
// Setup() collects, for each loaded scene in load order, every IToolable component below its root
// objects (inactive ones included); then, for each type of DontDestroyOnloadRoots() in order, the
// first live object of the type (kept objects included) and every IToolable below it. A tool met
// twice is kept once. Tools() are ordered by Order (ties in either order). A tool's methods are
// the methods of its registered class (inherited ones included) that carry a MethodAttribute, in
// attribute order, equal orders in registration (declaration) order. GetGroups groups them by the
// attribute's group; groups are ordered by the average order of their methods (ties keep the order
// of first appearance). GetMethods/GetGroups of an object that was not collected, or is gone, give
// none. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/reflection/ToolMarkers.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Engine {
class MemberInfo;
class Scene;
class SceneObject;
enum class LoadSceneMode;
}  // namespace Engine

class MasterTool : public Engine::Behaviour {
public:
    using IToolable = ::IToolable;
    using MethodAttribute = ::ToolMethodAttribute;

    struct ToolMethod {
        MethodAttribute attribute;
        const Engine::MemberInfo* method = nullptr;
        // The attribute's name, or the method's own name when that is empty.
        std::string Label() const;
        // Calls the method on the tool without arguments (a static method ignores the tool).
        void Invoke(IToolable* tool) const;
    };

    struct Group {
        std::string name;
        std::vector<ToolMethod> methods;
    };

    // A kept type whose objects live outside the loaded scenes: its name and how to find its first
    // live object.
    struct RootType {
        std::string name;
        std::function<Engine::SceneObject*()> find;
    };
    static const std::vector<RootType>& DontDestroyOnloadRoots();

    void Setup();
    // The collected tools that are still alive, in order.
    std::vector<IToolable*> Tools() const;
    std::optional<std::vector<ToolMethod>> GetMethods(const IToolable* tool) const;
    std::optional<std::vector<Group>> GetGroups(const IToolable* tool) const;

    // The marked methods of a tool object, in the order above.
    static std::vector<ToolMethod> MethodsOf(const IToolable& tool);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Entry {
        Engine::Ref<Engine::Component> component;
        IToolable* tool = nullptr;
        std::vector<ToolMethod> methods;
    };
    const Entry* Find(const IToolable* tool) const;
    void OnSceneLoaded(Engine::Scene* scene, Engine::LoadSceneMode mode);

    std::vector<Entry> entries;
};
