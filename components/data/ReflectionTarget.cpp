/*
 * Follows a path of member names from an engine object to read or write its last member. Resolve
 * first turns the names into member infos by type alone, then FinalTarget walks the live values up
 * to the holder of the last member, and Value or SetValue acts on that holder. Unless a resolution
 * has been stored, each read and write resolves the path again.
 */
#include "components/data/ReflectionTarget.h"

#include "foundation/binding/BindableObjects.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane::DataArchitecture {

namespace {

using Engine::Any;
using Engine::MemberInfo;
using Engine::MemberKind;

// The type that a member accepts when written.
std::optional<std::type_index> WrittenType(const MemberInfo& member) {
    // No type means that the member cannot be written, which SetValue turns into false.
    switch (member.Kind()) {
        case MemberKind::Field:
        case MemberKind::Property:
            if (member.CanWrite()) return member.ValueType();
            return std::nullopt;
        case MemberKind::Method:
            return member.ParameterType();
    }
    return std::nullopt;
}

}  // namespace

ReflectionTarget::ReflectedInfo ReflectionTarget::ReflectedInfo::Resolve(std::optional<std::type_index> type,
                                                                         const std::vector<std::string>& path) {
    ReflectedInfo info;
    std::optional<std::type_index> current = type;
    bool failed = false;
    for (const std::string& name : path) {
        const MemberInfo* member = nullptr;
        if (!failed && current) {
            const ReflectionUtils::Members found = ReflectionUtils::GetMember(*current, name, Flags);
            if (!found.empty()) member = found.front();
        }
        if (!member) failed = true;
        // A null is stored for a failed name too, so memberInfos keeps one entry per path name at
        // the same index.
        info.memberInfos.push_back(member);
        current = member ? std::optional(BindableObjects::ObjectType(member->ValueType())) : std::nullopt;
    }
    // The empty path counts as invalid, so callers that check isValid may use memberInfos.back().
    info.isValid = !path.empty() && !failed;
    return info;
}

std::optional<std::type_index> ReflectionTarget::TypeOfTarget(const Engine::Object* object) {
    if (!object) return std::nullopt;
    if (const Engine::ClassInfo* info = Engine::Reflection::TypeOf(Engine::InstancePtr(object))) return info->Type();
    // For a class without registration, typeid on the dereferenced object still gives its run-time
    // type if the class is polymorphic.
    return std::type_index(typeid(*object));
}

ReflectionTarget::ReflectedInfo ReflectionTarget::reflected() const {
    if (_reflected) return *_reflected;
    return ReflectedInfo::Resolve(TypeOfTarget(target.Get()), path);
}

// Takes a snapshot: later edits to `path` have no effect on a valid stored resolution until it is
// cleared or taken again.
void ReflectionTarget::SolidifyReflected() { _reflected = ReflectedInfo::Resolve(TypeOfTarget(target.Get()), path); }

Any ReflectionTarget::FinalTarget(const ReflectedInfo& info) const {
    Any current(target);
    if (!info.isValid) return current;
    // Stops one short of the end: for the path a, b, c it reads a and then b, and leaves c to the
    // caller. A path of one name skips the loop and gives the target itself.
    for (std::size_t i = 0; i + 1 < info.memberInfos.size(); ++i) {
        const Engine::InstancePtr holder = BindableObjects::InstanceOf(current);
        if (holder.IsNull()) return {};
        // Read into `next` first, because `holder` was made from `current` and must not outlast
        // the value it refers to.
        Any next = ReflectionUtils::GetMemberInfoValue(info.memberInfos[i], holder);
        current = std::move(next);
    }
    if (BindableObjects::IsNone(current)) return {};
    return current;
}

Any ReflectionTarget::FinalTarget() const { return FinalTarget(reflected()); }

Any ReflectionTarget::Value() const {
    const ReflectedInfo info = reflected();
    if (!info.isValid) return path.empty() ? Any(target) : Any();
    // Kept in a local so that the value behind `holder` lives until the member has been read.
    Any final = FinalTarget(info);
    const Engine::InstancePtr holder = BindableObjects::InstanceOf(final);
    if (holder.IsNull()) return {};
    return ReflectionUtils::GetMemberInfoValue(info.memberInfos.back(), holder);
}

bool ReflectionTarget::SetValue(const Any& value) {
    const ReflectedInfo info = reflected();
    if (!info.isValid) return false;
    Any final = FinalTarget(info);
    const Engine::InstancePtr holder = BindableObjects::InstanceOf(final);
    if (holder.IsNull()) return false;
    const MemberInfo& member = *info.memberInfos.back();
    const std::optional<std::type_index> accepted = WrittenType(member);
    // The types must be identical, with no numeric conversion: an int is refused by a float
    // member. Convert the value beforehand if the types differ.
    if (!accepted || value.Type() != *accepted) return false;
    try {
        ReflectionUtils::SetMemberInfoValue(&member, holder, value);
    } catch (const Engine::ReflectionError&) {
        return false;
    }
    return true;
}

}  // namespace Tolvane::DataArchitecture
