#pragma once
// ReflectionTarget: an engine object and a path of member names, read and written by name.
//
// - The path resolves from the target's most derived registered class: each name is the first
//   instance member (field, property or method, public or not: `Flags`) of that name on the current
//   class, and the next name is looked up on that member's value type (the pointed-at class for
//   pointers and Refs known to BindableObjects). Once a name fails, it and every later one stay
//   unresolved; the path is valid when it is non-empty and every name resolved.
// - FinalTarget(): with a valid path, the values of all but the last member, followed from the
//   target, stopping at an absent value; otherwise the target itself. A member value that is not a
//   reference is a copy, so writes through it change only that copy.
// - Value(): with a valid path, the last member read from FinalTarget (absent when that is absent);
//   with an empty path the target itself (as Ref<Object>); otherwise absent.
// - SetValue(v): with a valid path and a present FinalTarget, sets the last member (a field, a
//   writable property, or a method called with v). True when it was written. A value of another
//   type than the member takes, a read-only member, or an absent final target write nothing and
//   give false; nothing throws.
// - SolidifyReflected() stores the resolution for the target's current class; until
//   LiquifyReflected() every read and write reuses it, also after `target` is replaced by another
//   object of that class.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/reflection/TolvaneReflectionUtils.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane::DataArchitecture {

class ReflectionTarget {
public:
    static constexpr BindingFlags Flags = BindingFlags::Instance | BindingFlags::Public | BindingFlags::NonPublic;

    struct ReflectedInfo {
        std::vector<const Engine::MemberInfo*> memberInfos;
        bool isValid = false;

        static ReflectedInfo Resolve(std::optional<std::type_index> type, const std::vector<std::string>& path);
    };

    Engine::Ref<Engine::Object> target;
    std::vector<std::string> path;
    std::optional<ReflectedInfo> _reflected;

    ReflectionTarget() = default;
    ReflectionTarget(Engine::Object* target_, std::vector<std::string> path_)
        : target(target_), path(std::move(path_)) {}

    ReflectedInfo reflected() const;
    Engine::Any FinalTarget() const;
    Engine::Any Value() const;
    bool SetValue(const Engine::Any& value);

    void SolidifyReflected();
    void LiquifyReflected() { _reflected.reset(); }

    // The registered class of an object, as the path starts from it; none for no object.
    static std::optional<std::type_index> TypeOfTarget(const Engine::Object* object);

private:
    Engine::Any FinalTarget(const ReflectedInfo& info) const;
};

}  // namespace Tolvane::DataArchitecture
