#pragma once
// ReflectionUtils: queries over the reflection registry (platform/runtime/Reflection.h) for the
// game's own types.
//
// "Instance members" are the non-static members a class lists: its own, then those inherited from
// its registered bases, without the bases' private members. Types that are not registered have no
// members. Member types match exactly, or, with `covariance`, also when the member's type is a
// registered class assignable to the wanted one. `includeNonPublic` adds protected and private
// members to the public ones.
//
// - GetInstanceAttributedFields<T>/Properties<T>: (member, first marker of kind T) for each instance
//   field or property that carries one, in member order (the parameter graph's injection uses them).
// - GetStaticStringFieldValues: the values of a type's static text fields; values that occur more
//   than once are reported once as the error "Duplicate Keys " + the duplicates joined by " ".
// - The listing operations give member names; Methods/Properties/Fields give describing texts.
// - GetFieldValue/SetFieldValue/CallMethod reach a member by name on an object's most derived
//   registered type; a missing member, a wrong value type or a wrong argument count throws
//   Engine::ReflectionError, and exceptions of the member itself reach the caller.
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/runtime/Any.h"
#include "platform/runtime/Reflection.h"

class ReflectionUtils {
public:
    ReflectionUtils() = delete;

    template <class T>
    using Attributed = std::vector<std::pair<const Engine::MemberInfo*, const T*>>;

    template <class T>
    static Attributed<T> GetInstanceAttributedFields(std::type_index type) {
        return Attributed<T>(InstanceMembersMarked<T>(type, Engine::MemberKind::Field));
    }
    template <class T>
    static Attributed<T> GetInstanceAttributedProperties(std::type_index type) {
        return Attributed<T>(InstanceMembersMarked<T>(type, Engine::MemberKind::Property));
    }

    static std::vector<std::string> GetStaticStringFieldValues(std::type_index type);

    static std::vector<std::string> GetFields(std::type_index type, std::type_index fieldType, bool includeNonPublic,
                                              bool covariance);
    static std::vector<std::string> GetInstanceFields(std::type_index type, std::type_index fieldType,
                                                      bool includeNonPublic, bool covariance);
    static std::vector<std::string> GetProperties(std::type_index type, std::type_index propertyType,
                                                  bool includeNonPublic, bool covariance, bool canWrite);
    static std::vector<std::string> GetInstanceProperties(std::type_index type, std::type_index propertyType,
                                                          bool includeNonPublic, bool covariance, bool canWrite);
    static std::vector<std::string> GetInstanceMembers(std::type_index type, std::type_index memberType,
                                                       bool includeNonPublic, bool covariance, bool canWrite);
    static std::vector<std::string> GetInstanceMethods(std::type_index type, std::type_index returnType,
                                                       bool includeNonPublic);
    static std::vector<std::string> GetInstanceMethods(std::type_index type, bool includeNonPublic);
    static std::vector<std::string> GetInstanceMethodsWithParameter(std::type_index type, std::type_index parameterType,
                                                                    bool includeNonPublic);
    static std::vector<std::string> GetNoParameterInstanceMethods(std::type_index type, bool includeNonPublic);

    // "{return type} {name}({parameter types joined by ","})".
    static std::string GetMethodSignature(const Engine::MemberInfo& method);
    static std::vector<std::string> Methods(std::type_index type);
    // "{name} ({type}, setter={True|False})".
    static std::vector<std::string> Properties(std::type_index type);
    // "{name} ({type}, static={True|False}, public={True|False})".
    static std::vector<std::string> Fields(std::type_index type);

    static Engine::Any GetFieldValue(const Engine::InstancePtr& obj, std::string_view field);
    static void SetFieldValue(const Engine::InstancePtr& obj, std::string_view field, const Engine::Any& value);
    static Engine::Any CallMethod(const Engine::InstancePtr& obj, std::string_view method,
                                  const std::vector<Engine::Any>& data);

    // The first instance member of `kind`, in member order, for which match(member) holds; null
    // when none does. Walks the registry without making a list, so a lookup allocates nothing.
    template <class Match>
    static const Engine::MemberInfo* FindInstanceMember(std::type_index type, Engine::MemberKind kind, Match&& match) {
        const Engine::ClassInfo* info = Engine::Reflection::Find(type);
        // The class's own members, then what each base in turn passes on (neither static nor private).
        for (bool own = true; info; info = info->Base(), own = false) {
            for (const Engine::MemberInfo& member : info->DeclaredMembers()) {
                if (member.Kind() != kind || member.IsStatic()) continue;
                if (!own && member.Access() == Engine::MemberAccess::Private) continue;
                if (match(member)) return &member;
            }
        }
        return nullptr;
    }
    // The same over the members that carry a marker of kind T: match(member, its first such marker).
    template <class T, class Match>
    static const Engine::MemberInfo* FindInstanceMemberMarked(std::type_index type, Engine::MemberKind kind,
                                                              Match&& match) {
        return FindInstanceMember(type, kind, [&match](const Engine::MemberInfo& member) {
            const T* mark = member.template FindMarker<T>();
            return mark && match(member, *mark);
        });
    }

private:
    template <class T>
    static std::vector<std::pair<const Engine::MemberInfo*, const T*>> InstanceMembersMarked(std::type_index type,
                                                                                              Engine::MemberKind kind) {
        std::vector<std::pair<const Engine::MemberInfo*, const T*>> result;
        for (const Engine::MemberInfo* member : InstanceMembers(type, kind)) {
            if (const T* mark = member->template FindMarker<T>()) result.emplace_back(member, mark);
        }
        return result;
    }

    static std::vector<const Engine::MemberInfo*> InstanceMembers(std::type_index type, Engine::MemberKind kind);
};
