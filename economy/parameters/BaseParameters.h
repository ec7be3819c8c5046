#pragma once
// BaseParameters: a graph container. It owns the nodes of one graph by name (exact,
// case-sensitive) for its whole lifetime and hands them out to the objects that plug run-time
// inputs into them.
//
// Building (Build, called once from the most derived container's constructor body, so that the
// container's own members exist and are not overwritten afterwards):
// 1. Names::ValidateProperties().
// 2. First pass, declarations in order: create the node. No node: error
//    "[{0}] Cannot create parameter with key {1}" (declaration type name, name). A name already
//    registered: error "Parameter with key {0} already existed"; that node and its declaration are
//    dropped, the first node stays. Otherwise the node is registered.
// 3. Second pass, kept declarations in the same order: wire each node by name. A missing input is
//    a programming error: std::logic_error "[{0}] Cannot find parameter {1} from {2}"
//    (declaration type name, missing name, container type name); the build is abandoned.
// 4. Each property of the container marked AutoBindAttribute (reflection order) receives the
//    node of its name; a node that does not fit the property's type logs the error
//    "Error binding {0} ({1})" (property name, reason). A property that holds no node afterwards
//    logs the warning "Binding for {0} is null".
//
// Inject(target): for each instance property of the target's registered type that carries
// InjectParameterAttribute, then for each such field:
// - when the member holds an injection handler (a registered class implementing
//   IInjectionHandler, held by value), its HandleInjection runs on the member's value with this
//   container and the mark's name, and the value is written back into the member;
// - otherwise the mark's name is looked up: not found logs, tagged with the container's type name,
//   "Unable to bind to {0} ({1}.{2}): No parameter {3} found" (target text, target type, member,
//   node name) and leaves the member unchanged; found assigns the node, and a failed assignment
//   (wrong type, read-only member) logs "Exception binding to {0} ({1}.{2}): {3}" with the reason.
// A mark without a name finds no node. The target text is the target's ToString() when it has
// one, else its full type name. Targets of unregistered types have no marked members.
//
// Containers live as long as their owner and are never rebuilt; they cannot be copied.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "economy/parameters/AbstractParameterAttribute.h"
#include "economy/parameters/IParameter.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/TypeName.h"

namespace Vesk {

class BaseParameters {
public:
    using ParameterMap = std::map<std::string, ParameterPtr, std::less<>>;

    BaseParameters(const BaseParameters&) = delete;
    BaseParameters& operator=(const BaseParameters&) = delete;
    virtual ~BaseParameters() = default;

    // The node registered under `name`, or null.
    ParameterPtr operator[](std::string_view name) const;
    const ParameterMap& Map() const { return parameterMap; }

    template <class T>
    void Inject(T& target) const {
        InjectInto(Engine::InstancePtr(&target), TargetText(target));
    }
    void InjectInto(const Engine::InstancePtr& target, const std::string& targetText) const;

    // Listings for tools: the AutoBind-marked properties of a container type whose type can hold a
    // node, and the names of a container type's declarations, both in order.
    static std::vector<std::string> GetParameterPropertyNames(std::type_index containerType);
    static std::vector<std::string> GetDeclarationNames(const ParameterDeclarations& declarations);
    template <class TContainer>
    static std::vector<std::string> GetParameterPropertyNames() {
        return GetParameterPropertyNames(typeid(TContainer));
    }
    template <class TContainer>
    static std::vector<std::string> GetDeclarationNames() {
        return GetDeclarationNames(TContainer::Declarations());
    }

protected:
    BaseParameters() = default;

    void Build(const ParameterDeclarations& declarations);

private:
    template <class T>
    static std::string TargetText(const T& target) {
        if constexpr (requires { target.ToString(); }) {
            return std::string(target.ToString());
        } else {
            return Engine::TypeNameOf(typeid(target));
        }
    }

    std::string ContainerTypeName() const { return Engine::TypeNameOf(typeid(*this)); }
    void AutoBind();
    void InjectMember(const Engine::InstancePtr& target, const std::string& targetText, const std::string& targetType,
                      const Engine::MemberInfo& member, const std::optional<std::string>& name) const;

    ParameterMap parameterMap;
};

}  // namespace Vesk
