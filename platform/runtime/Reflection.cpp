/*
 * Holds one process-wide table of class descriptions and answers queries on it, from finding a
 * class to reading, writing, calling or creating through it. Descriptions enter the table through
 * Add and are handed out as const pointers. Base and interface links hold only a type and a
 * pointer-adjusting function, so each walk up the hierarchy looks the next class up in the table
 * again. Member access checks the kind of use first, then turns the target into a pointer to the
 * declaring class, and only then runs the stored getter, setter or invoker.
 */
#include "platform/runtime/Reflection.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "platform/runtime/TypeTable.h"

namespace Engine {

namespace {

using ClassTable = TypeTable<ClassInfo>;

// A function-local static is built on first use, and the language makes that thread-safe, so a
// registration never meets an unconstructed table.
ClassTable& Table() {
    static ClassTable table;
    return table;
}

// Each name is built once up front, because FullName returns a new string and the sort would
// otherwise build two per comparison.
std::vector<const ClassInfo*> SortedByName(std::vector<const ClassInfo*> classes) {
    std::vector<std::pair<std::string, const ClassInfo*>> named;
    named.reserve(classes.size());
    for (const ClassInfo* info : classes) named.emplace_back(info->FullName(), info);
    std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const ClassInfo*> result;
    result.reserve(named.size());
    for (const auto& entry : named) result.push_back(entry.second);
    return result;
}

}  // namespace

// ---- MemberInfo ----

const ClassInfo& MemberInfo::DeclaringClass() const {
    // A description being built is not in the table until Add stores it. The exception is a plain
    // logic_error, which a handler for ReflectionError does not catch.
    const ClassInfo* info = Reflection::Find(declaringType_);
    if (!info) throw std::logic_error(fmt::format("{} is not registered yet", TypeNameOf(declaringType_)));
    return *info;
}

std::string MemberInfo::QualifiedName() const { return TypeNameOf(declaringType_) + "." + name_; }

// Returns the pointer that the stored callables cast back to the declaring class, so it must point
// at exactly that subobject. Static members get null, which their callables ignore.
void* MemberInfo::Resolve(const InstancePtr& target, bool forWrite) const {
    if (static_) return nullptr;
    if (target.IsNull()) throw ReflectionError(fmt::format("Cannot use {} on a null object", QualifiedName()));
    if (forWrite && target.IsReadOnly()) {
        throw ReflectionError(fmt::format("Cannot change {} on a const object", QualifiedName()));
    }
    // The dynamic type goes first: a World held through a WorldBase pointer reaches members
    // declared by World only this way, since Upcast never goes down the hierarchy.
    if (target.DynamicPointer()) {
        if (const ClassInfo* info = Reflection::Find(target.DynamicType())) {
            if (void* object = info->Upcast(target.DynamicPointer(), declaringType_)) return object;
        }
    }
    // An exact match needs no table lookup, so it also works while the target's class is
    // unregistered.
    if (target.StaticType() == declaringType_) return target.StaticPointer();
    if (const ClassInfo* info = Reflection::Find(target.StaticType())) {
        if (void* object = info->Upcast(target.StaticPointer(), declaringType_)) return object;
    }
    const std::type_index shown = target.DynamicPointer() ? target.DynamicType() : target.StaticType();
    throw ReflectionError(fmt::format("{} is not a member of {}", QualifiedName(), TypeNameOf(shown)));
}

Any MemberInfo::GetValue(const InstancePtr& target) const {
    if (kind_ == MemberKind::Method) {
        throw ReflectionError(fmt::format("{} is a method: invoke it instead of reading it", QualifiedName()));
    }
    if (!getter_) throw ReflectionError(fmt::format("{} cannot be read", QualifiedName()));
    return getter_(Resolve(target, false));
}

void MemberInfo::SetValue(const InstancePtr& target, const Any& value) const {
    if (kind_ == MemberKind::Method) {
        throw ReflectionError(fmt::format("{} is a method: invoke it instead of writing it", QualifiedName()));
    }
    if (!setter_) throw ReflectionError(fmt::format("{} cannot be written", QualifiedName()));
    // The setter receives this member so that a type mismatch can be reported by name; that check
    // comes before the assignment.
    setter_(*this, Resolve(target, true), value);
}

Any MemberInfo::Call(const InstancePtr& target, const Any* argument) const {
    if (kind_ != MemberKind::Method) throw ReflectionError(fmt::format("{} is not a method", QualifiedName()));
    // Both argument checks must precede the invoker, which dereferences the argument unchecked
    // when the method has a parameter.
    if (argument && !parameterType_) {
        throw ReflectionError(fmt::format("{} takes no argument", QualifiedName()));
    }
    if (!argument && parameterType_) {
        throw ReflectionError(
            fmt::format("{} takes an argument of type {}", QualifiedName(), TypeNameOf(*parameterType_)));
    }
    // A non-const method counts as a write, so a const target is refused for it.
    return invoker_(*this, Resolve(target, !constMethod_), argument);
}

Any MemberInfo::Invoke(const InstancePtr& target) const { return Call(target, nullptr); }

Any MemberInfo::Invoke(const InstancePtr& target, const Any& argument) const { return Call(target, &argument); }

// ---- ClassInfo ----

const ClassInfo* ClassInfo::Base() const { return base_ ? Reflection::Find(base_->type) : nullptr; }

std::vector<std::type_index> ClassInfo::DeclaredInterfaces() const {
    std::vector<std::type_index> types;
    types.reserve(interfaces_.size());
    for (const auto& link : interfaces_) types.push_back(link.type);
    return types;
}

// The pointers refer to elements inside the descriptions, not to copies. With 3 own members and a
// base listing 4, one private and one static, the result has 5. An unregistered base adds nothing.
std::vector<const MemberInfo*> ClassInfo::Members() const {
    std::vector<const MemberInfo*> result;
    result.reserve(members_.size());
    for (const auto& member : members_) result.push_back(&member);
    if (const ClassInfo* base = Base()) {
        for (const MemberInfo* member : base->Members()) {
            if (member->Access() != MemberAccess::Private && !member->IsStatic()) result.push_back(member);
        }
    }
    return result;
}

std::vector<const MemberInfo*> ClassInfo::Members(MemberKind kind) const {
    std::vector<const MemberInfo*> result = Members();
    std::erase_if(result, [kind](const MemberInfo* member) { return member->Kind() != kind; });
    return result;
}

// Own members come first, so a name declared here hides the same name in a base.
const MemberInfo* ClassInfo::FindMember(std::string_view name) const {
    for (const MemberInfo* member : Members()) {
        if (member->Name() == name) return member;
    }
    return nullptr;
}

const MemberInfo* ClassInfo::FindMember(std::string_view name, MemberKind kind) const {
    for (const MemberInfo* member : Members()) {
        if (member->Kind() == kind && member->Name() == name) return member;
    }
    return nullptr;
}

// The pointer is adjusted at every step, since a base or interface part may lie at another address
// than the whole object. Interfaces are searched before the base, depth first.
void* ClassInfo::Upcast(void* object, std::type_index target) const {
    if (!object) return nullptr;
    if (target == type_) return object;
    for (const auto& link : interfaces_) {
        void* part = link.upcast(object);
        // A directly linked type matches even if it is unregistered; only going beyond it needs
        // its description.
        if (link.type == target) return part;
        if (const ClassInfo* info = Reflection::Find(link.type)) {
            if (void* found = info->Upcast(part, target)) return found;
        }
    }
    if (base_) {
        void* part = base_->upcast(object);
        if (base_->type == target) return part;
        if (const ClassInfo* base = Base()) return base->Upcast(part, target);
    }
    return nullptr;
}

// Follows the same links as Upcast, so a true result means Upcast finds a path for a non-null
// object. Keep the two in step.
bool ClassInfo::IsAssignableTo(std::type_index other) const {
    if (other == type_) return true;
    for (const auto& link : interfaces_) {
        if (link.type == other) return true;
        if (const ClassInfo* info = Reflection::Find(link.type); info && info->IsAssignableTo(other)) return true;
    }
    if (base_) {
        if (base_->type == other) return true;
        if (const ClassInfo* base = Base()) return base->IsAssignableTo(other);
    }
    return false;
}

// All checks run before the object is created, so a refusal leaves nothing to delete.
void* ClassInfo::CreateAs(std::type_index target, bool targetHasVirtualDestructor) const {
    if (!create_) throw ReflectionError(fmt::format("{} has no factory", FullName()));
    if (!IsAssignableTo(target)) {
        throw ReflectionError(fmt::format("{} is not a {}", FullName(), TypeNameOf(target)));
    }
    if (target != type_ && !targetHasVirtualDestructor) {
        throw ReflectionError(fmt::format("Cannot own a {} through {}: it has no virtual destructor", FullName(),
                                          TypeNameOf(target)));
    }
    return Upcast(create_(), target);
}

// ---- Registry ----

namespace Reflection {

const ClassInfo& Add(std::unique_ptr<ClassInfo> info) {
    auto& table = Table();
    std::unique_lock lock(table.mutex);
    const std::type_index type = info->Type();
    if (table.byType.count(type)) throw std::logic_error(fmt::format("{} is registered twice", TypeNameOf(type)));
    // The reference is taken before the move and stays valid, because moving a unique_ptr does not
    // move the object it owns.
    const ClassInfo& stored = *info;
    table.byType.emplace(type, std::move(info));
    return stored;
}

const ClassInfo* Find(std::type_index type) {
    return Table().Find(type);
}

const ClassInfo* FindByName(std::string_view fullName) {
    return Table().FindByName(fullName);
}

const ClassInfo* TypeOf(const InstancePtr& object) {
    if (object.IsNull()) return nullptr;
    if (object.DynamicPointer()) {
        if (const ClassInfo* info = Find(object.DynamicType())) return info;
    }
    return Find(object.StaticType());
}

std::vector<const ClassInfo*> AllClasses() {
    std::vector<const ClassInfo*> classes;
    {
        auto& table = Table();
        std::shared_lock lock(table.mutex);
        // The shared lock covers only the copying of pointers; names are built and sorted after
        // its release.
        for (const auto& entry : table.byType) classes.push_back(entry.second.get());
    }
    return SortedByName(std::move(classes));
}

// Classes without a factory are listed too, so check CanCreate before creating one.
std::vector<const ClassInfo*> TypesImplementing(std::type_index interfaceType) {
    std::vector<const ClassInfo*> classes = AllClasses();
    std::erase_if(classes, [interfaceType](const ClassInfo* info) {
        return info->Type() == interfaceType || !info->IsAssignableTo(interfaceType);
    });
    return classes;
}

bool IsAssignable(std::type_index from, std::type_index to) {
    // Equal types are assignable even when unregistered; otherwise an unregistered source gives
    // false.
    if (from == to) return true;
    const ClassInfo* info = Find(from);
    return info && info->IsAssignableTo(to);
}

}  // namespace Reflection

}  // namespace Engine
