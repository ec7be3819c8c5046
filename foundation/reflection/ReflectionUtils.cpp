/*
 * Answers questions about registered classes by filtering lists of member pointers, and reads,
 * writes or calls a member by name. The listing operations draw on ListedMembers(), which picks
 * the kind and can drop statics; the name helpers then test visibility, type and setter while
 * keeping member order. GetStaticStringFieldValues() walks the declared members directly instead.
 * Access by name goes through RequireMember(), which throws where a lookup would give null.
 * Nothing is cached here, so each call walks the registry again.
 */
#include "foundation/reflection/ReflectionUtils.h"

#include <algorithm>

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"

namespace {

using Engine::MemberAccess;
using Engine::MemberInfo;
using Engine::MemberKind;

// Members of `type` in member order, instance only or static and instance.
std::vector<const MemberInfo*> ListedMembers(std::type_index type, MemberKind kind, bool instanceOnly) {
    std::vector<const MemberInfo*> result;
    const Engine::ClassInfo* info = Engine::Reflection::Find(type);
    if (!info) return result;
    for (const MemberInfo* member : info->Members(kind)) {
        if (instanceOnly && member->IsStatic()) continue;
        result.push_back(member);
    }
    return result;
}

bool Visible(const MemberInfo& member, bool includeNonPublic) {
    return includeNonPublic || member.Access() == MemberAccess::Public;
}

// The direction matters: a member of a derived type fits a wanted base, not the reverse. Equality
// is tested first, so a type that is not a registered class can still match exactly.
bool TypeFits(std::type_index actual, std::type_index wanted, bool covariance) {
    return actual == wanted || (covariance && Engine::Reflection::IsAssignable(actual, wanted));
}

std::vector<std::string> FieldNames(std::type_index type, std::type_index fieldType, bool includeNonPublic,
                                    bool covariance, bool instanceOnly) {
    std::vector<std::string> names;
    for (const MemberInfo* m : ListedMembers(type, MemberKind::Field, instanceOnly)) {
        if (Visible(*m, includeNonPublic) && TypeFits(m->ValueType(), fieldType, covariance)) names.push_back(m->Name());
    }
    return names;
}

std::vector<std::string> PropertyNames(std::type_index type, std::type_index propertyType, bool includeNonPublic,
                                       bool covariance, bool canWrite, bool instanceOnly) {
    std::vector<std::string> names;
    for (const MemberInfo* m : ListedMembers(type, MemberKind::Property, instanceOnly)) {
        if (!Visible(*m, includeNonPublic) || !TypeFits(m->ValueType(), propertyType, covariance)) continue;
        // The flag only narrows the list: with canWrite false, read-only properties are listed
        // together with writable ones.
        if (canWrite && !m->CanWrite()) continue;
        names.push_back(m->Name());
    }
    return names;
}

// Shared by the method queries, which differ only in the test they pass as `keep`. That test runs
// after the visibility check and never sees a static method. Each listed method adds its own
// entry, so overloads can repeat a name.
template <class Keep>
std::vector<std::string> MethodNames(std::type_index type, bool includeNonPublic, Keep keep) {
    std::vector<std::string> names;
    for (const MemberInfo* m : ListedMembers(type, MemberKind::Method, true)) {
        if (Visible(*m, includeNonPublic) && keep(*m)) names.push_back(m->Name());
    }
    return names;
}

// These capitalised words are part of the text format that the header gives for Properties() and
// Fields().
const char* BoolText(bool value) { return value ? "True" : "False"; }

// Looks the member up on the class that TypeOf() reports for the object. An object without a
// registered class and a class without such a member end in the same exception, so callers use the
// returned reference without a null test.
const MemberInfo& RequireMember(const Engine::InstancePtr& obj, std::string_view name, MemberKind kind) {
    const Engine::ClassInfo* info = Engine::Reflection::TypeOf(obj);
    const MemberInfo* member = info ? info->FindMember(name, kind) : nullptr;
    if (!member) {
        // Any kind other than Field is worded as "method", which fits the two kinds requested in
        // this file. A missing method Run on a class with the full name Foo gives "No method 'Run'
        // in Foo"; without class information the pointer's static type is named instead.
        throw Engine::ReflectionError(Engine::Format("No {0} '{1}' in {2}", kind == MemberKind::Field ? "field" : "method",
                                                     name, info ? info->FullName() : Engine::TypeNameOf(obj.StaticType())));
    }
    return *member;
}

}  // namespace

std::vector<const MemberInfo*> ReflectionUtils::InstanceMembers(std::type_index type, MemberKind kind) {
    return ListedMembers(type, kind, true);
}

// Works in two passes: first the values are gathered, then repeats among them are looked for. Just
// the fields the type itself declares are read, so static texts of a base class are not included.
std::vector<std::string> ReflectionUtils::GetStaticStringFieldValues(std::type_index type) {
    std::vector<std::string> values;
    if (const Engine::ClassInfo* info = Engine::Reflection::Find(type)) {
        for (const MemberInfo& m : info->DeclaredMembers()) {
            if (m.IsField() && m.IsStatic() && m.ValueType() == typeid(std::string)) {
                // A static field belongs to no object, hence the null instance. The type test
                // above ensures that the value holds a std::string before it is taken out as one.
                values.push_back(m.GetValue(nullptr).Get<std::string>());
            }
        }
    }
    std::vector<std::string> duplicates;
    // A value is noted at its second occurrence and skipped after that. For a, b, a, a the entry
    // at index 2 adds a to the duplicates, and index 3 finds it already listed, so the log shows
    // "Duplicate Keys a".
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool seenBefore = std::find(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(i),
                                          values[i]) != values.begin() + static_cast<std::ptrdiff_t>(i);
        const bool listed = std::find(duplicates.begin(), duplicates.end(), values[i]) != duplicates.end();
        if (seenBefore && !listed) duplicates.push_back(values[i]);
    }
    if (!duplicates.empty()) {
        std::string joined;
        // The space goes in front of each entry but the first, so the text has no trailing
        // separator.
        for (std::size_t i = 0; i < duplicates.size(); ++i) joined += (i ? " " : "") + duplicates[i];
        Engine::Log::Error("Duplicate Keys " + joined);
    }
    // Repeated values stay in the result; finding them only writes the log line.
    return values;
}

std::vector<std::string> ReflectionUtils::GetFields(std::type_index type, std::type_index fieldType,
                                                    bool includeNonPublic, bool covariance) {
    return FieldNames(type, fieldType, includeNonPublic, covariance, false);
}

std::vector<std::string> ReflectionUtils::GetInstanceFields(std::type_index type, std::type_index fieldType,
                                                            bool includeNonPublic, bool covariance) {
    return FieldNames(type, fieldType, includeNonPublic, covariance, true);
}

std::vector<std::string> ReflectionUtils::GetProperties(std::type_index type, std::type_index propertyType,
                                                        bool includeNonPublic, bool covariance, bool canWrite) {
    return PropertyNames(type, propertyType, includeNonPublic, covariance, canWrite, false);
}

std::vector<std::string> ReflectionUtils::GetInstanceProperties(std::type_index type, std::type_index propertyType,
                                                                bool includeNonPublic, bool covariance, bool canWrite) {
    return PropertyNames(type, propertyType, includeNonPublic, covariance, canWrite, true);
}

// Fields come first, then properties, each group in member order. canWrite applies to the
// properties alone, so fields are listed whatever its value.
std::vector<std::string> ReflectionUtils::GetInstanceMembers(std::type_index type, std::type_index memberType,
                                                             bool includeNonPublic, bool covariance, bool canWrite) {
    std::vector<std::string> names = GetInstanceFields(type, memberType, includeNonPublic, covariance);
    for (auto& name : GetInstanceProperties(type, memberType, includeNonPublic, covariance, canWrite)) {
        // The names belong to the temporary list that this loop walks, so their text can be moved
        // out instead of copied.
        names.push_back(std::move(name));
    }
    return names;
}

// The return type must match exactly. There is no covariance choice as there is for fields and
// properties, so a method returning a derived type is not listed when its base is asked for.
std::vector<std::string> ReflectionUtils::GetInstanceMethods(std::type_index type, std::type_index returnType,
                                                             bool includeNonPublic) {
    return MethodNames(type, includeNonPublic, [&](const MemberInfo& m) { return m.ValueType() == returnType; });
}

std::vector<std::string> ReflectionUtils::GetInstanceMethods(std::type_index type, bool includeNonPublic) {
    return MethodNames(type, includeNonPublic, [](const MemberInfo&) { return true; });
}

std::vector<std::string> ReflectionUtils::GetInstanceMethodsWithParameter(std::type_index type,
                                                                          std::type_index parameterType,
                                                                          bool includeNonPublic) {
    return MethodNames(type, includeNonPublic, [&](const MemberInfo& m) {
        // has_value() must come first: a method that reports no parameter type is skipped there,
        // and reading an empty optional would be undefined behaviour.
        return m.ParameterType().has_value() && *m.ParameterType() == parameterType;
    });
}

std::vector<std::string> ReflectionUtils::GetNoParameterInstanceMethods(std::type_index type, bool includeNonPublic) {
    return MethodNames(type, includeNonPublic, [](const MemberInfo& m) { return m.ParameterCount() == 0; });
}

// The registry gives at most one parameter type, so one name or nothing stands between the
// parentheses. A method Run without a parameter whose return type is named void reads "void
// Run()".
std::string ReflectionUtils::GetMethodSignature(const MemberInfo& method) {
    const std::string parameters = method.ParameterType() ? Engine::TypeNameOf(*method.ParameterType()) : "";
    return Engine::Format("{0} {1}({2})", method.ValueTypeName(), method.Name(), parameters);
}

// The describing texts cover static members and every access level, because no visibility test is
// applied here or in Properties() and Fields().
std::vector<std::string> ReflectionUtils::Methods(std::type_index type) {
    std::vector<std::string> texts;
    for (const MemberInfo* m : ListedMembers(type, MemberKind::Method, false)) texts.push_back(GetMethodSignature(*m));
    return texts;
}

std::vector<std::string> ReflectionUtils::Properties(std::type_index type) {
    std::vector<std::string> texts;
    for (const MemberInfo* m : ListedMembers(type, MemberKind::Property, false)) {
        texts.push_back(Engine::Format("{0} ({1}, setter={2})", m->Name(), m->ValueTypeName(), BoolText(m->CanWrite())));
    }
    return texts;
}

std::vector<std::string> ReflectionUtils::Fields(std::type_index type) {
    std::vector<std::string> texts;
    for (const MemberInfo* m : ListedMembers(type, MemberKind::Field, false)) {
        // A public instance field hp whose type is named int reads "hp (int, static=False,
        // public=True)".
        texts.push_back(Engine::Format("{0} ({1}, static={2}, public={3})", m->Name(), m->ValueTypeName(),
                                       BoolText(m->IsStatic()), BoolText(m->Access() == MemberAccess::Public)));
    }
    return texts;
}

// The object is used twice: its class decides which field is meant, and then the value is read
// from that same object.
Engine::Any ReflectionUtils::GetFieldValue(const Engine::InstancePtr& obj, std::string_view field) {
    return RequireMember(obj, field, MemberKind::Field).GetValue(obj);
}

void ReflectionUtils::SetFieldValue(const Engine::InstancePtr& obj, std::string_view field, const Engine::Any& value) {
    RequireMember(obj, field, MemberKind::Field).SetValue(obj, value);
}

Engine::Any ReflectionUtils::CallMethod(const Engine::InstancePtr& obj, std::string_view method,
                                        const std::vector<Engine::Any>& data) {
    const MemberInfo& member = RequireMember(obj, method, MemberKind::Method);
    // Checked before the call, so a wrong count never reaches the method. One parameter and an
    // empty `data` gives "takes 1 argument(s), 0 given" after the method's qualified name.
    if (data.size() != member.ParameterCount()) {
        throw Engine::ReflectionError(Engine::Format("{0} takes {1} argument(s), {2} given", member.QualifiedName(),
                                                     member.ParameterCount(), data.size()));
    }
    // data[0] exists only when the list is not empty, so the form without an argument has to be
    // chosen first.
    return data.empty() ? member.Invoke(obj) : member.Invoke(obj, data[0]);
}
