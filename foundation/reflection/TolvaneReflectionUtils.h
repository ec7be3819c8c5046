#pragma once
// Tolvane::ReflectionUtils: member chains along a path of member names, with reading and writing
// through them (the data-architecture module of the utility components uses them).
//
// Flags select members as a runtime's reflection does: Instance and/or Static, Public and/or
// NonPublic, and DeclaredOnly for the members the type itself declares. Without DeclaredOnly a
// type's members are its own and the non-private, non-static ones of its registered bases.
//
// - GetAll*(type, flags, includeParentPrivate): with includeParentPrivate, the members that each
//   type of the chain declares (private ones included when flags ask for them), top base first;
//   a type with no registered base starts the chain. Unregistered types have no members.
// - GetMember: the members called `name`, by the same rules.
// - GetDeepMemberInfos: one entry per path element: the first member of that name on the current
//   type, then the type becomes that member's return type. An element that is not found, and every
//   later one, is null; a member whose type is not a registered class ends the chain the same way.
// - GetMemberInfoValue: invokes a method only when it takes no parameter and no arguments are
//   given, reads a field, or reads a readable property; anything else gives no value (and calls
//   nothing).
// - SetMemberInfoValue: invokes a method that takes exactly one parameter with `value`, writes a
//   field or a writable property; anything else does nothing.
// A value of the wrong type, and exceptions of the member itself, reach the caller.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/runtime/Any.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane {

enum class BindingFlags : std::uint32_t {
    Default = 0,
    DeclaredOnly = 2,
    Instance = 4,
    Static = 8,
    Public = 16,
    NonPublic = 32,
};
constexpr BindingFlags operator|(BindingFlags a, BindingFlags b) {
    return static_cast<BindingFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(BindingFlags flags, BindingFlags flag) {
    return (static_cast<std::uint32_t>(flags) & static_cast<std::uint32_t>(flag)) != 0;
}

class ReflectionUtils {
public:
    using Members = std::vector<const Engine::MemberInfo*>;

    ReflectionUtils() = delete;

    static Members GetAllFields(std::type_index type, BindingFlags flags, bool includeParentPrivate = false);
    static Members GetAllProperties(std::type_index type, BindingFlags flags, bool includeParentPrivate = false);
    static Members GetAllMethods(std::type_index type, BindingFlags flags, bool includeParentPrivate = false);
    static Members GetAllMembers(std::type_index type, BindingFlags flags, bool includeParentPrivate = false);
    static Members GetAllMPFs(std::type_index type, BindingFlags flags, bool includeParentPrivate = false);
    static Members GetMember(std::type_index type, std::string_view name, BindingFlags flags,
                             bool includeParentPrivate = false);

    static Members GetDeepMemberInfos(std::type_index type, std::span<const std::string> path, BindingFlags flags,
                                      bool includeParentPrivate = false);

    static std::optional<std::type_index> GetMemberInfoReturnType(const Engine::MemberInfo* member);
    static Engine::Any GetMemberInfoValue(const Engine::MemberInfo* member, const Engine::InstancePtr& target,
                                          const std::vector<Engine::Any>& args = {});
    static void SetMemberInfoValue(const Engine::MemberInfo* member, const Engine::InstancePtr& target,
                                   const Engine::Any& value);
};

}  // namespace Tolvane
