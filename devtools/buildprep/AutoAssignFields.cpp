/*
 * Fills marked members of another component through reflection. A process-wide table maps a
 * member's value type to the functions that find and test such references; Assign consults it for
 * each marked, writable member and skips types it lacks, so a type must be registered before
 * Assign runs.
 */
#include "devtools/buildprep/AutoAssignFields.h"

#include <map>
#include <mutex>

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(AutoAssignFields) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(component);
    ENGINE_METHOD(Assign);
}

namespace {

// Built on first use, so registration also works during static initialisation.
std::mutex& LookupMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::type_index, AutoAssignFields::Lookup>& Lookups() {
    static std::map<std::type_index, AutoAssignFields::Lookup> lookups;
    return lookups;
}

}  // namespace

void AutoAssignFields::Register(std::type_index type, Lookup lookup) {
    std::lock_guard lock(LookupMutex());
    Lookups()[type] = std::move(lookup);
}

void AutoAssignFields::Assign() {
    Engine::Component* target = component.Get();
    if (!target) return;
    const Engine::ClassInfo* info = Engine::Reflection::TypeOf(Engine::InstancePtr(target));
    if (!info) return;
    const Engine::InstancePtr instance(target);
    std::vector<const Engine::MemberInfo*> members = info->Fields();
    for (const Engine::MemberInfo* p : info->Properties()) members.push_back(p);
    for (const Engine::MemberInfo* member : members) {
        const auto* mark = member->FindMarker<AutoAssignAttribute>();
        if (!mark || !member->CanWrite()) continue;
        Lookup lookup;
        {
            // The entry is copied out under the lock and used after its release, so a lookup or
            // setter that registers a type cannot deadlock.
            std::lock_guard lock(LookupMutex());
            auto it = Lookups().find(member->ValueType());
            if (it == Lookups().end()) continue;
            lookup = it->second;
        }
        if (mark->ignoreNonNull && member->CanRead() && lookup.holdsObject(member->GetValue(instance))) continue;
        member->SetValue(instance, lookup.find(*target, mark->scope));
    }
}
