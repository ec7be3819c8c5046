/*
 * Turns a declaration table into a named graph of nodes and hands those nodes to reflected
 * members. Build registers the nodes, wires them by name and then binds the container's own
 * properties, while InjectInto does the same kind of assignment on an outside object. Both paths
 * resolve names through operator[] and convert nodes with ParameterSlot. A missing wiring input
 * throws out of Build, whereas a failed assignment is logged and the remaining members are still
 * handled.
 */
#include "economy/parameters/BaseParameters.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "economy/parameters/IInjectionHandler.h"
#include "economy/parameters/InjectParameterAttribute.h"
#include "economy/parameters/Names.h"
#include "economy/parameters/ParameterSlot.h"
#include "foundation/logging/Logger.h"
#include "foundation/reflection/ReflectionUtils.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"

namespace Vesk {

// The map's std::less<> comparator lets a string_view be looked up without building a std::string.
ParameterPtr BaseParameters::operator[](std::string_view name) const {
    const auto found = parameterMap.find(name);
    return found != parameterMap.end() ? found->second : nullptr;
}

void BaseParameters::Build(const ParameterDeclarations& declarations) {
    Names::ValidateProperties();

    // Points into the caller's table, which has to stay alive and unchanged until Build returns.
    struct Created {
        const ParameterDeclaration* declaration;
        ParameterPtr node;
    };
    std::vector<Created> kept;
    kept.reserve(declarations.size());
    for (const ParameterDeclaration& declaration : declarations) {
        ParameterPtr node = declaration->CreateParameter();
        if (!node) {
            Engine::Log::Error(Engine::Format("[{0}] Cannot create parameter with key {1}", declaration.TypeName(),
                                              declaration.Name()));
            continue;
        }
        // emplace leaves an existing entry alone, so the first node under a name wins. The node is
        // copied here, not moved, because the wiring pass needs it too.
        if (!parameterMap.emplace(declaration.Name(), node).second) {
            Engine::Log::Error(Engine::Format("Parameter with key {0} already existed", declaration.Name()));
            continue;
        }
        kept.push_back({&declaration, std::move(node)});
    }

    // typeid sees the class whose constructor is running, so a call from AspectParameters'
    // constructor yields that class's name.
    const std::string containerType = ContainerTypeName();
    for (const Created& created : kept) {
        const ParameterDeclaration& declaration = *created.declaration;
        // Captures locals by reference, so a Wire implementation may call it but must not store
        // it.
        const AbstractParameterAttribute::Lookup find = [&](const std::string& name) {
            ParameterPtr input = (*this)[name];
            if (!input) {
                throw std::logic_error(Engine::Format("[{0}] Cannot find parameter {1} from {2}",
                                                      declaration.TypeName(), name, containerType));
            }
            return input;
        };
        declaration->Wire(*created.node, find);
    }

    // Runs last, so setters receive nodes whose inputs are already connected.
    AutoBind();
}

void BaseParameters::AutoBind() {
    const Engine::InstancePtr self(this);
    for (const auto& [member, mark] : ReflectionUtils::GetInstanceAttributedProperties<AutoBindAttribute>(typeid(*this))) {
        // With no node of that name the setter is not called and the member keeps its value; the
        // check below then reports it if that is null.
        if (ParameterPtr node = (*this)[mark->name]) {
            try {
                member->SetValue(self, ParameterSlot::Box(member->ValueType(), node));
            } catch (const std::exception& error) {
                Engine::Log::Error(Engine::Format("Error binding {0} ({1})", member->Name(), error.what()));
            }
        }
        // Reads the property back instead of trusting the assignment, which also catches a caught
        // binding error or a property that cannot be read.
        if (!member->CanRead() || !ParameterSlot::Unbox(member->GetValue(self))) {
            Engine::Log::Warning(Engine::Format("Binding for {0} is null", member->Name()));
        }
    }
}

void BaseParameters::InjectInto(const Engine::InstancePtr& target, const std::string& targetText) const {
    const Engine::ClassInfo* info = Engine::Reflection::TypeOf(target);
    if (!info) return;
    const std::string targetType = info->FullName();
    for (const auto& [member, mark] : ReflectionUtils::GetInstanceAttributedProperties<InjectParameterAttribute>(info->Type())) {
        InjectMember(target, targetText, targetType, *member, mark->name);
    }
    for (const auto& [member, mark] : ReflectionUtils::GetInstanceAttributedFields<InjectParameterAttribute>(info->Type())) {
        InjectMember(target, targetText, targetType, *member, mark->name);
    }
}

// The try block covers one member, so an exception while reading, handling or assigning it does
// not stop the injection of the others.
void BaseParameters::InjectMember(const Engine::InstancePtr& target, const std::string& targetText,
                                  const std::string& targetType, const Engine::MemberInfo& member,
                                  const std::optional<std::string>& name) const {
    const std::string tag = ContainerTypeName();
    try {
        if (member.CanRead()) {
            Engine::Any current = member.GetValue(target);
            const Engine::ClassInfo* valueClass = Engine::Reflection::Find(current.Type());
            if (valueClass && valueClass->IsAssignableTo<IInjectionHandler>()) {
                // The handler is a value inside the box: it works on the copy, which then goes back.
                void* object = const_cast<void*>(current.RawPointer());
                // Upcast yields the address of the IInjectionHandler part, which may differ from
                // the object's start; casting the raw pointer directly would be wrong for such a
                // class.
                auto* handler = static_cast<IInjectionHandler*>(valueClass->Upcast(object, typeid(IInjectionHandler)));
                handler->HandleInjection(*this, name);
                // If HandleInjection throws, this write is skipped and the member keeps its former
                // value.
                member.SetValue(target, current);
                return;
            }
        }
        const ParameterPtr node = name ? (*this)[*name] : nullptr;
        if (!node) {
            Logger::Error(tag, "Unable to bind to {0} ({1}.{2}): No parameter {3} found", targetText, targetType,
                          member.Name(), name.value_or(""));
            return;
        }
        member.SetValue(target, ParameterSlot::Box(member.ValueType(), node));
    } catch (const std::exception& error) {
        Logger::Error(tag, "Exception binding to {0} ({1}.{2}): {3}", targetText, targetType, member.Name(),
                      std::string(error.what()));
    }
}

std::vector<std::string> BaseParameters::GetParameterPropertyNames(std::type_index containerType) {
    std::vector<std::string> names;
    for (const auto& [member, mark] : ReflectionUtils::GetInstanceAttributedProperties<AutoBindAttribute>(containerType)) {
        // Marked properties whose type cannot hold a node are left out of the listing.
        if (ParameterSlot::IsSlotType(member->ValueType())) names.push_back(member->Name());
    }
    return names;
}

std::vector<std::string> BaseParameters::GetDeclarationNames(const ParameterDeclarations& declarations) {
    std::vector<std::string> names;
    names.reserve(declarations.size());
    for (const ParameterDeclaration& declaration : declarations) names.push_back(declaration.Name());
    return names;
}

}  // namespace Vesk
