/*
 * Resolves a handler given by name to a reflected method or writable property of its target and
 * picks how the event's value reaches it. PrepareSceneBinding is the caching path: it resolves
 * again only when the target's type differs from the last one, and logs a binding's first failure
 * only. DescribeSceneBinding runs the same resolution but leaves the binding unchanged and returns
 * the failure text instead of logging it.
 */
#include "platform/core/SceneEvent.h"

#include <fmt/format.h>

#include <tuple>

#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"

namespace Engine::Detail {

namespace {

// Types must be equal, with no conversion: an int argument does not match a float parameter.
// Methods with the packed marker are kept out here because Match compares them by their packed
// type.
bool Takes(const MemberInfo& member, std::type_index type) {
    if (member.IsMethod()) return member.ParameterType() == type && !member.HasMarker<SceneMethodArguments>();
    return member.IsProperty() && member.CanWrite() && member.ValueType() == type;
}

// The first member of the class chain (own members first) that the binding can call, by the
// rules of SceneEvent.h, with the way to call it.
std::pair<const MemberInfo*, SceneBindingMode> Match(const std::vector<const MemberInfo*>& named,
                                                      const SceneBinding& binding, const SceneEventShape& shape) {
    // A stored argument rules out every other mode: if no member takes its type, the binding fails
    // rather than falling back to the event's value or a call without arguments.
    if (binding.hasArgument) {
        for (const MemberInfo* member : named) {
            if (Takes(*member, binding.argument.Type())) return {member, SceneBindingMode::FixedArgument};
        }
        return {nullptr, SceneBindingMode::Failed};
    }
    // Each pass covers the whole class chain before the next begins, so the kind of match outranks
    // class depth. For an event with a single float, a base method taking float wins over a
    // derived one of the same name without parameters.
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

// The reported flag is never cleared here, so a handler that fails on every event logs one line,
// even if a later failure has another cause.
void Report(SceneBinding& binding, const Object* target, const std::string& message) {
    binding.mode = SceneBindingMode::Failed;
    binding.member = nullptr;
    if (binding.reported) return;
    binding.reported = true;
    Log::Error(message, target);
}

}  // namespace

std::string ResolveSceneBinding(const SceneBinding& binding, const SceneEventShape& shape, Object* target,
                                const MemberInfo*& member, SceneBindingMode& mode) {
    member = nullptr;
    mode = SceneBindingMode::Failed;
    if (!target) return fmt::format("SceneEvent: the handler \"{}\" is bound without a target", binding.method);
    const ClassInfo* info = Reflection::TypeOf(InstancePtr(target));
    if (!info) {
        return fmt::format("SceneEvent: cannot call \"{}\" on {}: its type {} has no reflected members", binding.method,
                           target->LogContextText(), target->TypeFullName());
    }
    std::vector<const MemberInfo*> named;
    // Walking from the dynamic type up to its bases puts derived members first, and since Match
    // takes the first hit in a pass, they win over base members that match equally.
    for (const ClassInfo* c = info; c; c = c->Base()) {
        for (const MemberInfo& candidate : c->DeclaredMembers()) {
            if (candidate.Name() == binding.method && !candidate.IsField()) named.push_back(&candidate);
        }
    }
    if (named.empty()) return fmt::format("SceneEvent: {} has no method \"{}\"", target->LogContextText(), binding.method);
    std::tie(member, mode) = Match(named, binding, shape);
    if (!member) {
        const std::string given = binding.hasArgument ? "(" + binding.argument.TypeName() + ")" : shape.describe();
        return fmt::format("SceneEvent: {}.{} on {} cannot be called with {}", info->FullName(), binding.method,
                           target->LogContextText(), given);
    }
    return {};
}

Object* PrepareSceneBinding(SceneBinding& binding, const SceneEventShape& shape) {
    Object* target = binding.target.GetObject();
    if (!target) {
        // A destroyed target keeps its nonzero id, so an id of 0 singles out a Ref that names no
        // object.
        if (binding.target.id() == 0) {
            Report(binding, nullptr, fmt::format("SceneEvent: the handler \"{}\" is bound without a target", binding.method));
        }
        return nullptr;
    }
    const ClassInfo* info = Reflection::TypeOf(InstancePtr(target));
    const std::type_index type = info ? info->Type() : std::type_index(typeid(*target));
    // The cached member belongs to the type, not to one object, so another target of the same type
    // can reuse it. A cached failure returns null without a new lookup.
    if (binding.resolvedFor == type) {
        return binding.mode == SceneBindingMode::Failed ? nullptr : target;
    }
    // Recorded before the outcome is known, so that a failed type is remembered too.
    binding.resolvedFor = type;
    const MemberInfo* member = nullptr;
    SceneBindingMode mode = SceneBindingMode::Failed;
    const std::string failure = ResolveSceneBinding(binding, shape, target, member, mode);
    if (!failure.empty()) {
        Report(binding, target, failure);
        return nullptr;
    }
    binding.member = member;
    binding.mode = mode;
    return target;
}

SceneHandler DescribeSceneBinding(const SceneBinding& binding, const SceneEventShape& shape) {
    SceneHandler handler{binding.target, binding.method, binding.hasArgument,
                         binding.hasArgument ? binding.argument.TypeName() : std::string(), {}};
    Object* target = binding.target.GetObject();
    // A destroyed target is skipped at run time, not reported: only a missing one is a fault.
    if (target || binding.target.id() == 0) {
        const MemberInfo* member = nullptr;
        SceneBindingMode mode = SceneBindingMode::Failed;
        handler.failure = ResolveSceneBinding(binding, shape, target, member, mode);
    }
    return handler;
}

}  // namespace Engine::Detail
