#include "platform/core/SceneEvent.h"

#include <fmt/format.h>

#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"

namespace Engine::Detail {

namespace {

bool Takes(const MemberInfo& member, std::type_index type) {
    if (member.IsMethod()) return member.ParameterType() == type && !member.HasMarker<SceneMethodArguments>();
    return member.IsProperty() && member.CanWrite() && member.ValueType() == type;
}

// The first member of the class chain (own members first) that the binding can call, by the
// rules of SceneEvent.h, with the way to call it.
std::pair<const MemberInfo*, SceneBindingMode> Match(const std::vector<const MemberInfo*>& named,
                                                      const SceneBinding& binding, const SceneEventShape& shape) {
    if (binding.hasArgument) {
        for (const MemberInfo* member : named) {
            if (Takes(*member, binding.argument.Type())) return {member, SceneBindingMode::FixedArgument};
        }
        return {nullptr, SceneBindingMode::Failed};
    }
    for (const MemberInfo* member : named) {
        const auto* packed = member->FindMarker<SceneMethodArguments>();
        if (member->IsMethod() && packed && packed->packed == shape.packed) return {member, SceneBindingMode::Packed};
    }
    if (shape.single != typeid(void)) {
        for (const MemberInfo* member : named) {
            if (Takes(*member, shape.single)) return {member, SceneBindingMode::EventArgument};
        }
    }
    for (const MemberInfo* member : named) {
        if (member->IsMethod() && member->ParameterCount() == 0) return {member, SceneBindingMode::NoArgument};
    }
    return {nullptr, SceneBindingMode::Failed};
}

void Report(SceneBinding& binding, const Object* target, const std::string& message) {
    binding.mode = SceneBindingMode::Failed;
    binding.member = nullptr;
    if (binding.reported) return;
    binding.reported = true;
    Log::Error(message, target);
}

}  // namespace

Object* PrepareSceneBinding(SceneBinding& binding, const SceneEventShape& shape) {
    Object* target = binding.target.GetObject();
    if (!target) {
        if (binding.target.id() == 0) {
            Report(binding, nullptr, fmt::format("SceneEvent: the handler \"{}\" is bound without a target", binding.method));
        }
        return nullptr;
    }
    const ClassInfo* info = Reflection::TypeOf(InstancePtr(target));
    const std::type_index type = info ? info->Type() : std::type_index(typeid(*target));
    if (binding.resolvedFor == type) {
        return binding.mode == SceneBindingMode::Failed ? nullptr : target;
    }
    binding.resolvedFor = type;
    if (!info) {
        Report(binding, target,
               fmt::format("SceneEvent: cannot call \"{}\" on {}: its type {} has no reflected members",
                           binding.method, target->LogContextText(), target->TypeFullName()));
        return nullptr;
    }
    std::vector<const MemberInfo*> named;
    for (const ClassInfo* c = info; c; c = c->Base()) {
        for (const MemberInfo& member : c->DeclaredMembers()) {
            if (member.Name() == binding.method && !member.IsField()) named.push_back(&member);
        }
    }
    if (named.empty()) {
        Report(binding, target,
               fmt::format("SceneEvent: {} has no method \"{}\"", target->LogContextText(), binding.method));
        return nullptr;
    }
    auto [member, mode] = Match(named, binding, shape);
    if (!member) {
        const std::string given = binding.hasArgument ? "(" + binding.argument.TypeName() + ")" : shape.describe();
        Report(binding, target,
               fmt::format("SceneEvent: {}.{} on {} cannot be called with {}", info->FullName(), binding.method,
                           target->LogContextText(), given));
        return nullptr;
    }
    binding.member = member;
    binding.mode = mode;
    return target;
}

}  // namespace Engine::Detail
