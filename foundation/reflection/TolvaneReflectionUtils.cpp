/*
 * Lists the members of a registered class by binding flags, follows a path of names through member
 * types, and reads or writes through the members found. The GetAll* operations end in GetAll(),
 * which takes one class's list or walks its base chain, with Selected() as the single flag test.
 * GetMember() filters that list by name, and GetDeepMemberInfos() calls it for each path element
 * whose starting type is known. The value functions accept the null entries such a path can
 * contain.
 */
#include "foundation/reflection/TolvaneReflectionUtils.h"

#include "platform/runtime/Reflection.h"

namespace Tolvane {

namespace {

using Engine::ClassInfo;
using Engine::MemberInfo;
using Engine::MemberKind;

// Both halves must hold, so the flags need Instance or Static as well as Public or NonPublic;
// Default or Public alone selects nothing. Instance | Public is 4 | 16 = 20: a public instance
// member passes, while a public static one fails because bit 8 is not set.
bool Selected(const MemberInfo& m, BindingFlags flags) {
    const bool scope = m.IsStatic() ? HasFlag(flags, BindingFlags::Static) : HasFlag(flags, BindingFlags::Instance);
    const bool access = m.Access() == Engine::MemberAccess::Public ? HasFlag(flags, BindingFlags::Public)
                                                                   : HasFlag(flags, BindingFlags::NonPublic);
    return scope && access;
}

// The members of one class for these flags, optionally of one kind.
ReflectionUtils::Members MembersOf(const ClassInfo& info, BindingFlags flags, std::optional<MemberKind> kind) {
    ReflectionUtils::Members result;
    const auto keep = [&](const MemberInfo& m) {
        if ((!kind || m.Kind() == *kind) && Selected(m, flags)) result.push_back(&m);
    };
    if (HasFlag(flags, BindingFlags::DeclaredOnly)) {
        for (const MemberInfo& m : info.DeclaredMembers()) keep(m);
    } else {
        for (const MemberInfo* m : info.Members()) keep(*m);
    }
    return result;
}

// Base first, each class contributing what it declares.
void CollectChain(const ClassInfo& info, BindingFlags flags, std::optional<MemberKind> kind,
                  ReflectionUtils::Members& out) {
    if (const ClassInfo* base = info.Base()) CollectChain(*base, flags, kind, out);
    // DeclaredOnly is added at each level because a class's full list also holds inherited
    // members, which would then appear once more for every class below their own.
    for (const MemberInfo* m : MembersOf(info, flags | BindingFlags::DeclaredOnly, kind)) out.push_back(m);
}

ReflectionUtils::Members GetAll(std::type_index type, BindingFlags flags, bool includeParentPrivate,
                                std::optional<MemberKind> kind) {
    const ClassInfo* info = Engine::Reflection::Find(type);
    if (!info) return {};
    // DeclaredOnly in `flags` limits the result only on this path; the chain walk below visits the
    // bases whether or not it is set.
    if (!includeParentPrivate) return MembersOf(*info, flags, kind);
    ReflectionUtils::Members result;
    CollectChain(*info, flags, kind, result);
    return result;
}

}  // namespace

ReflectionUtils::Members ReflectionUtils::GetAllFields(std::type_index type, BindingFlags flags,
                                                       bool includeParentPrivate) {
    return GetAll(type, flags, includeParentPrivate, MemberKind::Field);
}

ReflectionUtils::Members ReflectionUtils::GetAllProperties(std::type_index type, BindingFlags flags,
                                                           bool includeParentPrivate) {
    return GetAll(type, flags, includeParentPrivate, MemberKind::Property);
}

ReflectionUtils::Members ReflectionUtils::GetAllMethods(std::type_index type, BindingFlags flags,
                                                        bool includeParentPrivate) {
    return GetAll(type, flags, includeParentPrivate, MemberKind::Method);
}

ReflectionUtils::Members ReflectionUtils::GetAllMembers(std::type_index type, BindingFlags flags,
                                                        bool includeParentPrivate) {
    return GetAll(type, flags, includeParentPrivate, std::nullopt);
}

// The registry knows only methods, properties and fields, so nothing needs filtering out.
ReflectionUtils::Members ReflectionUtils::GetAllMPFs(std::type_index type, BindingFlags flags,
                                                     bool includeParentPrivate) {
    return GetAllMembers(type, flags, includeParentPrivate);
}

ReflectionUtils::Members ReflectionUtils::GetMember(std::type_index type, std::string_view name, BindingFlags flags,
                                                    bool includeParentPrivate) {
    Members result;
    for (const MemberInfo* m : GetAllMembers(type, flags, includeParentPrivate)) {
        if (m->Name() == name) result.push_back(m);
    }
    return result;
}

// The result has as many entries as the path. For a path a, b, c where b is not found, it is the
// member a, then null, then null.
ReflectionUtils::Members ReflectionUtils::GetDeepMemberInfos(std::type_index type, std::span<const std::string> path,
                                                             BindingFlags flags, bool includeParentPrivate) {
    Members result;
    std::optional<std::type_index> current = type;
    for (const std::string& name : path) {
        const MemberInfo* member = nullptr;
        if (current) {
            Members found = GetMember(*current, name, flags, includeParentPrivate);
            // With includeParentPrivate the list runs from the top base down, so when a base and a
            // derived class both declare the name, the base's member is taken.
            if (!found.empty()) member = found.front();
        }
        result.push_back(member);
        // A null member gives no type, so the remaining names skip the lookup and append null.
        current = GetMemberInfoReturnType(member);
    }
    return result;
}

std::optional<std::type_index> ReflectionUtils::GetMemberInfoReturnType(const MemberInfo* member) {
    if (!member) return std::nullopt;
    return member->ValueType();
}

Engine::Any ReflectionUtils::GetMemberInfoValue(const MemberInfo* member, const Engine::InstancePtr& target,
                                                const std::vector<Engine::Any>& args) {
    if (!member) return {};
    switch (member->Kind()) {
        case MemberKind::Method:
            // Arguments are refused, not ignored: a parameterless method given any is not called,
            // and the result is empty.
            if (member->ParameterCount() != 0 || !args.empty()) return {};
            return member->Invoke(target);
        case MemberKind::Field:
            return member->GetValue(target);
        case MemberKind::Property:
            return member->CanRead() ? member->GetValue(target) : Engine::Any();
    }
    return {};
}

void ReflectionUtils::SetMemberInfoValue(const MemberInfo* member, const Engine::InstancePtr& target,
                                         const Engine::Any& value) {
    if (!member) return;
    switch (member->Kind()) {
        case MemberKind::Method:
            // The method's return value is dropped, so this acts as a setter call.
            if (member->ParameterCount() == 1) member->Invoke(target, value);
            return;
        case MemberKind::Field:
        case MemberKind::Property:
            // Fields are asked too, so one that reports itself as not writable is left unchanged
            // without an error.
            if (member->CanWrite()) member->SetValue(target, value);
            return;
    }
}

}  // namespace Tolvane
